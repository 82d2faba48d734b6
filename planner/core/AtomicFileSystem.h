#pragma once
// The system calls that the safe write (AtomicFile.cpp) is made of, behind
// one interface: the real system's (AtomicFilePosix.cpp,
// AtomicFileWindows.cpp) and, in the tests, a simulated one that can end the
// program or cut the power between any two calls. Each call takes paths in
// the system's own terms and returns the system's error as it was at that
// call.
//
// What the safe write assumes of each system, and no more (the simulated
// systems in the tests do exactly this):
// - POSIX: rename(2) replaces a name in one step, but the folder's names are
//   on the disk only once the folder itself is synced; a file's data and its
//   length are on the disk only once the file is synced, each write and each
//   length change reaching the disk or not on its own before that (ext4's
//   ordered mode can write a shorter length before the data); fallocate
//   secures room without changing the length.
// - Windows: MoveFileEx replaces a name in one step; written through, it is on
//   the disk when it returns only where it was done as a copy and a delete, so
//   the moved file is flushed by a handle afterwards, which puts its name on
//   the disk with it (FlushFileBuffers flushes the file's metadata, the
//   directory entry included, on NTFS and FAT alike); a folder cannot be
//   flushed. Names ignore case, and a short (8.3) name is the same file. A
//   file held open by another program cannot be replaced or removed, even by
//   a holder that shares deletion (NTFS before Windows 10 1709). Room is
//   secured by extending the file with SetEndOfFile, which allocates (the
//   new bytes read as zeros), as nothing else does so on Windows XP.
// - Both: a write may be short, and may fail with a full disk at any byte.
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
    DiskFull,  // no room left on the disk (or in the user's quota)
    TooLarge,  // larger than the caller's limit (never a system's answer)
    Other,     // a disk error...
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
    // Reads on from where the last read ended.
    virtual Fault Read(Handle file, char* buffer, size_t size, size_t& got) = 0;
    // Writes at `offset` from the file's start; may write less than `size`.
    virtual Fault Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) = 0;
    // Secures room on the disk for the file's first `size` bytes, so that
    // writing them cannot fail for want of room. It may lengthen the file to
    // `size` (the new bytes reading as zeros), even when it fails.
    virtual Fault Reserve(Handle file, uint64_t size) = 0;
    // Makes the file `length` bytes long.
    virtual Fault SetLength(Handle file, uint64_t length) = 0;
    // Puts what was written, and the file's length, on the disk.
    virtual Fault Flush(Handle file) = 0;
    // Never fails a caller that only cleans up; a close after writing may
    // report a late write error.
    virtual Fault Close(Handle file) = 0;

    // One step: `to` names `from`'s file afterwards, or nothing changed.
    // `replace` lets it take an existing file's place.
    virtual Fault Rename(const Path& from, const Path& to, bool replace) = 0;
    // Puts a rename's result on the disk: `folder`'s names as the last
    // renames left them, or where the system cannot flush a folder, the file
    // now named `renamed` and its name.
    virtual Fault SyncRename(const Path& folder, const Path& renamed) = 0;
    virtual Fault Remove(const Path& path) = 0;
    // The names in a folder.
    virtual Fault List(const Path& folder, std::vector<Path>& names) = 0;

    // The lock that writers of one file take turns by, across processes,
    // whatever name the file is given (another case, a short name, another
    // drive letter for its folder); dropped by the system when its process
    // ends, crash or not.
    // Fault::InUse when another holds it longer than `waitMs`.
    virtual Fault Lock(const Path& target, uint32_t waitMs, Handle& lock) = 0;
    virtual void Unlock(Handle lock) = 0;

    virtual void Pause(uint32_t ms) = 0;
    // The time now, on the clock that write times come from.
    virtual int64_t Now() = 0;
    // How far apart two write times on the file system that holds `path`
    // (whose stamps carry `device`) must be to tell the writes apart, in the
    // stamp's units: FAT keeps two seconds, others the system clock's tick.
    virtual int64_t TimeResolution(const Path& path, uint64_t device) = 0;
    // Bits that differ between processes and calls (process id, clock).
    virtual uint32_t Entropy() = 0;
};

// The system the safe write uses: the real one unless a test put another.
System& Current();
System& Real();
void Use(System* system);  // nullptr: the real one again

}  // namespace atomic_file::sys
