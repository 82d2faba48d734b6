#pragma once
// The system calls that the safe write (AtomicFile.cpp) is made of, behind
// one interface: the real system's (AtomicFilePosix.cpp,
// AtomicFileWindows.cpp) and, in the tests, a simulated one that can end the
// program or cut the power between any two calls. Each call takes paths in
// the system's own terms and returns the system's error as it was at that
// call.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AtomicFile.h"

namespace atomic_file::sys {

#ifdef _WIN32
using Char = wchar_t;  // every name goes to Windows as UTF-16
#else
using Char = char;
#endif
using Path = std::basic_string<Char>;
using Handle = intptr_t;

// What became of one system call, as far as the safe write cares.
enum class Fault {
    None,
    Missing,   // no such file or folder
    Exists,    // the name is taken (a new file only)
    InUse,     // another program's open handle stands in the way
    Refused,   // no right: write-protected, or not ours to change
    TooLong,   // the name passes the system's limit
    NotAFile,  // a folder, pipe or device
    Other,     // a disk error, no space...
};

enum class Kind { Missing, File, Folder, Other };

// What the write needs to know of a name before it changes it.
struct Facts {
    Kind kind = Kind::Missing;
    bool writable = false;  // a file the user may write
    FileStamp stamp;
    // What a replacement carries over: POSIX mode and owner, or Windows
    // attributes and creation time.
    uint32_t mode = 0;
    uint32_t owner = 0;
    uint32_t group = 0;
    int64_t created = 0;
};

// How the system names files.
struct Naming {
    Char separator;
    bool dotHides;     // a leading '.' hides a temporary file
    bool ignoresCase;  // names match without regard to (ASCII) case
};

class System {
public:
    virtual ~System() = default;

    virtual const Naming& Names() const = 0;
    // The program's own name for a file (".\Aircraft.cfg") in the system's
    // terms, still relative to the current folder.
    virtual Path Native(const std::string& given) const = 0;
    // The file's own path: symbolic links followed and, where the system
    // needs it, made absolute, so that no folder name or length is lost.
    virtual Fault Resolve(const Path& native, Path& target) = 0;
    // A missing name gives Kind::Missing with Fault::None; Fault::Missing
    // means its folder is missing too.
    virtual Fault LookAt(const Path& path, Facts& facts) = 0;

    // Opens an existing plain file, letting others read, write and replace it.
    virtual Fault OpenToRead(const Path& path, Handle& file) = 0;
    virtual Fault OpenToWrite(const Path& path, Handle& file) = 0;
    // Makes a file of a name not taken (Fault::Exists otherwise), with what
    // `like` carries over, or a new file's usual permissions without it.
    virtual Fault CreateNew(const Path& path, const Facts* like, Handle& file) = 0;
    virtual Fault Read(Handle file, char* buffer, size_t size, size_t& got) = 0;
    virtual Fault Write(Handle file, const char* data, size_t size, size_t& written) = 0;
    // Ends the file where the last write ended.
    virtual Fault SetEnd(Handle file) = 0;
    // Puts what was written on the disk.
    virtual Fault Flush(Handle file) = 0;
    // Never fails a caller that only cleans up; a close after writing may
    // report a late write error.
    virtual Fault Close(Handle file) = 0;

    // One step: `to` names `from`'s file afterwards, or nothing changed.
    // `replace` lets it take an existing file's place.
    virtual Fault Rename(const Path& from, const Path& to, bool replace) = 0;
    // Puts the folder's names on the disk, as the last renames left them.
    virtual Fault SyncFolder(const Path& folder) = 0;
    virtual Fault Remove(const Path& path) = 0;
    // The names in a folder.
    virtual Fault List(const Path& folder, std::vector<Path>& names) = 0;

    // The lock that writers of one file take turns by, across processes;
    // dropped by the system when its process ends, crash or not.
    // Fault::InUse when another holds it longer than `waitMs`.
    virtual Fault Lock(const Path& target, uint32_t waitMs, Handle& lock) = 0;
    virtual void Unlock(Handle lock) = 0;

    virtual void Pause(uint32_t ms) = 0;
    // Bits that differ between processes and calls (process id, clock).
    virtual uint32_t Entropy() = 0;
};

// The system the safe write uses: the real one unless a test put another.
System& Current();
System& Real();
void Use(System* system);  // nullptr: the real one again

}  // namespace atomic_file::sys
