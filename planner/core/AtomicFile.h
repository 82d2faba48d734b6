#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Whole-file access for small settings files that must never be lost, left
// half written or undone by another writer. Paths are Windows style
// (".\Aircraft.cfg"); other systems see the backslashes as '/'.
namespace atomic_file {

enum class Status { Ok, Missing, Failed };

// Our temporary files are named after the file they stand beside, with these
// around a unique tag ("Aircraft.cfg.lastora-1a2b3c4d.tmp"; a leading dot
// hides them on POSIX), so that a leftover of an interrupted save is known as
// ours and removed by the next.
inline constexpr std::string_view kTempInfix = ".lastora-";
inline constexpr std::string_view kTempEnding = ".tmp";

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
// folder); Failed that it exists but cannot be looked at or is no plain file.
Status StampOf(const std::string& path, FileStamp& stamp);

// Reads the whole file into `contents`, with the stamp it had before the read
// (so that a change during the read shows as a changed stamp later). Failed
// for anything but a plain file of at most `sizeLimit` bytes that reads
// without error; a pipe or device is never opened for reading, so nothing
// blocks.
Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp);

struct Update {
    // The largest file read or written.
    uint64_t sizeLimit = 0;
    // When set, the file's contents before the first change are kept in a
    // file of the file's name with this appended, beside it; once made, that
    // copy is never written again.
    std::string originalCopySuffix;
    // The contents as the caller last read or wrote them, with the stamp they
    // had: used instead of reading the file again while its stamp under the
    // lock still matches. Both or neither.
    const FileStamp* knownStamp = nullptr;
    const std::string* knownContents = nullptr;
    // The file's own path, symbolic links followed, as an earlier write in
    // the same procedure found it; "" makes the write find and keep it here.
    // Windows also waits there for a reader to let go of the file (which
    // later writes then only do on a retry).
    std::string* resolvedPath = nullptr;
    // Whether to look for and remove the temporary files that interrupted
    // writes of this file left; once per save is enough.
    bool removeLeftovers = true;
    // Makes the new contents from the current ones ("" when the file is
    // missing); false gives up the write, leaving everything as it was.
    std::function<bool(const std::string& current, std::string& updated)> change;
};

// Changes the file's contents, or creates the file. Writers take turns: a
// lock that every writer through here honours, across processes, and that
// ends with its process, is held while the file is read as it is now,
// changed, and replaced. The replacement is written to a hidden temporary
// file beside the file, flushed to disk and then put in the file's place in
// one step, so that a reader, a crash or a power cut finds the old or the new
// contents, never less. A temporary file that an earlier, interrupted write
// left behind is removed (see removeLeftovers). The file keeps its
// permissions (and on Windows its attributes, security, creation time and
// streams); a symbolic link is written through to its target. Fails, leaving everything as it was, for a
// file that may not be written (write-protected or not the user's to write),
// that is no plain file or larger than the limit, or a folder that cannot be
// written. `written` receives the new file's stamp.
bool UpdateFile(const std::string& path, const Update& update, FileStamp& written);

}  // namespace atomic_file
