#pragma once
// The few system calls that the safe write (AtomicFile.cpp) is made of, one
// implementation for each system (AtomicFilePosix.cpp, AtomicFileWindows.cpp).
// A "target" is the file's own path in the system's terms: symbolic links
// followed and, on Windows, absolute and in UTF-8 so that no folder name or
// length is lost on the way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"

namespace atomic_file::sys {

// What became of one system call, as far as the safe write cares.
enum class Fault {
    None,
    Missing,   // no such file or folder
    InUse,     // another program's open handle stands in the way
    Refused,   // no right: write-protected, or not ours to change
    TooLong,   // the name passes the system's limit
    NotAFile,  // a folder, pipe or device
    Other,
};

// What the write needs to know of the file before it changes it.
struct Facts {
    bool exists = false;    // a plain file is there
    bool writable = false;  // and the user may write it
    FileStamp stamp;
    // What a replacement carries over: POSIX mode and owner, or Windows
    // attributes and creation time.
    uint32_t mode = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
    int64_t created = 0;
};

// The target for a path as the program gives it.
Fault Resolve(const std::string& path, std::string& target);

// The file as it is now: Missing gives exists = false and None.
Fault LookAt(const std::string& target, Facts& facts);

// The whole file, as ReadAll reads it; InUse where another program holds it
// without letting it be read.
Fault ReadTarget(const std::string& target, uint64_t sizeLimit, std::string& contents, FileStamp& stamp);

// The lock that writers of one file take turns by; dropped by the system when
// its process ends, crash or not.
class Lock {
public:
    Lock(const std::string& target, uint32_t waitMs);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    Fault Result() const { return result_; }

private:
    intptr_t handle_ = -1;
    Fault result_ = Fault::Other;
};

// Writes `contents` to a new temporary file beside `target`, flushed to disk,
// with what `like` carries over (a new file's usual permissions without it),
// and removes it again on failure. Only a finished one looks whole to
// WholeLeftovers.
Fault WriteTemporary(const std::string& target, const Facts* like, std::string_view contents, std::string& tempPath);

// Renames `from` to `to` in one step, written through to disk; `replace`
// lets it take an existing file's place.
Fault Rename(const std::string& from, const std::string& to, bool replace);

// Writes `contents` into the existing file from its start, sets its end
// there and flushes it: the Windows profile functions' way.
Fault WriteInPlace(const std::string& target, std::string_view contents);

void Remove(const std::string& path);
void Pause(uint32_t ms);

// Our temporary files beside `target`, by full path.
std::vector<std::string> Leftovers(const std::string& target);
// Of those, the ones that hold a whole file, newest first.
std::vector<std::string> WholeLeftovers(const std::string& target);

}  // namespace atomic_file::sys
