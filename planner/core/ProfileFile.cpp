#include "ProfileFile.h"

#include "NumberRule.h"
#include "PlannerError.h"

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::ReadString(const std::string&, const std::string&) const { return {}; }

int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const {
    return ParseInteger(ReadString(section, key)).value_or(fallback);
}

void ProfileFile::WriteString(const std::string&, const std::string&, const std::string&) {
    throw PlannerError("Unable to write to " + path_);
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}
