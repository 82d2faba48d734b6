#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Whole-file access for small settings files that must never be left half
// written. Paths are Windows style (".\Aircraft.cfg"); other systems see the
// backslashes as '/'.
namespace atomic_file {

enum class Status { Ok, Missing, Failed };

// What tells one version of a file from another without reading it: a write by
// anyone changes the write time or the size, and a replacement changes the
// identity where the system has one (the inode; Windows gives 0).
struct FileStamp {
    uint64_t device = 0;
    uint64_t identity = 0;
    uint64_t size = 0;
    int64_t writeTime = 0;

    bool operator==(const FileStamp& other) const {
        return device == other.device && identity == other.identity && size == other.size &&
               writeTime == other.writeTime;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The file's stamp as it is now. Missing means there is no such file (or
// folder); Failed that it exists but cannot be looked at.
Status StampOf(const std::string& path, FileStamp& stamp);

// Reads the whole file into `contents`, with the stamp it had before the read
// (so that a change during the read shows as a changed stamp later).
Status ReadAll(const std::string& path, std::string& contents, FileStamp& stamp);

// Replaces the file's contents, or creates the file: writes a temporary file
// beside it and renames it over the original, so a reader sees either the old
// or the new contents and a failure or crash midway leaves no truncated file.
// POSIX also flushes the data before the rename, against power loss; Windows
// does not, as flushing costs more than a whole write through the system's
// profile functions, which ours must not be slower than. Keeps the file's
// permissions and, for a symbolic link, writes through to its target. Fails,
// leaving everything as it was, for a write-protected file (no write
// permission bit, or the read-only attribute) or a folder that cannot be
// written. A reader holding the file open for a moment only delays the
// replace (Windows). `written` receives the new file's stamp.
bool ReplaceAll(const std::string& path, std::string_view contents, FileStamp& written);

}  // namespace atomic_file
