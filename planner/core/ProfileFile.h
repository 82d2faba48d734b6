#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "AtomicFile.h"

// An INI file named by a path, behaving as a Windows private profile file:
// sections and keys match without regard to case, the first of duplicates
// counts, values are trimmed of blanks and one pair of enclosing quotes, and
// whatever is missing reads as empty. Opening only remembers the path.
//
// A write sets one key's value in the file at once and keeps every other byte
// as it was. The file is replaced atomically, so it is never left half written.
// A failed write throws PlannerError "Unable to write to <path as given>".
//
// An object keeps the text it last read or wrote and uses it again while the
// file's stamp (size, write time, identity) shows it unchanged, so a procedure's
// reads cost one read of the file and every read or write still sees the file
// as it is now.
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
    struct Snapshot {
        std::string text;
        atomic_file::Status status = atomic_file::Status::Missing;  // Ok or Missing
        atomic_file::FileStamp stamp;
    };

    // The file's text as it is now; nothing when the file cannot be read.
    const std::string* CurrentText() const;
    bool SnapshotIsCurrent() const;

    std::string path_;
    mutable std::optional<Snapshot> snapshot_;
};
