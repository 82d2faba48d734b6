#pragma once
#include <cstdint>
#include <optional>
#include <string>

// An INI file named by a path, behaving as a Windows private profile file:
// sections and keys match without regard to case, the first of duplicates
// counts, values are trimmed of blanks and one pair of enclosing quotes, and
// whatever is missing reads as empty. Opening only remembers the path.
//
// A write sets one key's value in the file at once and keeps every other byte
// as it was. The file is replaced atomically, so it is never left half written.
// A failed write throws PlannerError "Unable to write to <path as given>".
//
// One object reads the file once and keeps the text, updated by its own
// writes; each object is meant to live for one procedure, as a file handle
// would. A write always starts from the file as it is on disk.
class ProfileFile {
public:
    explicit ProfileFile(std::string path);

    const std::string& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key) const;
    // The value read by the profile number rule; `fallback` when it fails.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);

private:
    const std::string& Text() const;

    std::string path_;
    mutable std::optional<std::string> text_;
};
