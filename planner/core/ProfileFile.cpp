#include "ProfileFile.h"

#include "IniText.h"
#include "NumberRule.h"
#include "PlannerError.h"

using atomic_file::Status;

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

bool ProfileFile::SnapshotIsCurrent() const {
    if (!snapshot_) return false;
    atomic_file::FileStamp now;
    Status status = atomic_file::StampOf(path_, now);
    return status == snapshot_->status && (status == Status::Missing || now == snapshot_->stamp);
}

const std::string* ProfileFile::CurrentText() const {
    if (SnapshotIsCurrent()) return &snapshot_->text;
    snapshot_.reset();
    Snapshot fresh;
    fresh.status = atomic_file::ReadAll(path_, fresh.text, fresh.stamp);
    if (fresh.status == Status::Failed) return nullptr;
    if (fresh.status == Status::Missing) fresh.text.clear();
    snapshot_ = std::move(fresh);
    return &snapshot_->text;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key) const {
    const std::string* text = CurrentText();  // an unreadable file reads as empty
    std::optional<std::string_view> raw = text ? ini::FindRawValue(*text, section, key) : std::nullopt;
    return raw ? std::string(ini::CleanValue(*raw)) : std::string();
}

int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const {
    return ParseInteger(ReadString(section, key)).value_or(fallback);
}

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // A file that exists but cannot be read must not be replaced by one key.
    const std::string* text = CurrentText();
    if (!text) throw PlannerError("Unable to write to " + path_);
    Snapshot written;
    written.text = ini::WithValue(*text, section, key, value);
    if (!atomic_file::ReplaceAll(path_, written.text, written.stamp)) {
        throw PlannerError("Unable to write to " + path_);
    }
    written.status = Status::Ok;
    snapshot_ = std::move(written);
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}
