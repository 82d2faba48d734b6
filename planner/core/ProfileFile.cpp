#include "ProfileFile.h"

#include "AtomicFile.h"
#include "IniText.h"
#include "NumberRule.h"
#include "PlannerError.h"

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

const std::string& ProfileFile::Text() const {
    if (!text_) {
        std::string contents;
        // A file that is missing or cannot be read reads as empty.
        if (atomic_file::ReadAll(path_, contents) != atomic_file::ReadResult::Read) contents.clear();
        text_ = std::move(contents);
    }
    return *text_;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key) const {
    std::optional<std::string_view> raw = ini::FindRawValue(Text(), section, key);
    return raw ? std::string(ini::CleanValue(*raw)) : std::string();
}

int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const {
    return ParseInteger(ReadString(section, key)).value_or(fallback);
}

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    text_.reset();
    std::string current;
    // A file that exists but cannot be read must not be replaced by one key.
    if (atomic_file::ReadAll(path_, current) == atomic_file::ReadResult::Failed) {
        throw PlannerError("Unable to write to " + path_);
    }
    std::string updated = ini::WithValue(current, section, key, value);
    if (!atomic_file::ReplaceAll(path_, updated)) throw PlannerError("Unable to write to " + path_);
    text_ = std::move(updated);
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}
