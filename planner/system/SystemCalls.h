#pragma once
// The system calls that the safe write (safewrite/SafeWrite.cpp) is made of, behind
// one interface: the real system's (PosixSystem.cpp,
// WindowsSystem.cpp) and, in the tests, a simulated one that can end the
// program or cut the power between any two calls. Each call takes paths in
// the system's own terms and returns the system's error as it was at that
// call.
//
// What the safe write assumes of each system, and no more (the simulated
// systems in the tests do exactly this):
// - POSIX: rename(2) replaces a name in one step, but a folder's names (a
//   rename's, a new file's) are on the disk only once the folder itself is
//   synced; a file's data and its length are on the disk only once the file
//   is synced, each write and each length change reaching the disk or not on
//   its own before that (ext4's ordered mode can write a shorter length before
//   the data); Linux's fallocate with FALLOC_FL_KEEP_SIZE secures room without
//   changing the length, where the file system has it.
// - Windows: MoveFileEx replaces a name in one step; written through, it is on
//   the disk when it returns only where it was done as a copy and a delete. A
//   folder cannot be flushed: a file moved or made in it is flushed by a
//   handle of its own, kept open across the move, which puts its name on the
//   disk with it (FlushFileBuffers flushes the file's metadata, the directory
//   entry included, on NTFS and FAT alike). A file open with deletion shared
//   can be moved. Names ignore case, and a short (8.3) name is the same file.
//   A file held open by another program cannot be replaced or removed, even
//   by a holder that shares deletion (NTFS before Windows 10 1709). Room is
//   secured without changing the length by setting the file's allocation
//   size (ntdll's NtSetInformationFile), where the file system has it.
// - Both: a write may be short, and may fail with a full disk at any byte.
//   Securing room may be refused as not supported (NFS, FUSE, FAT).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileStamp.h"
#include "PathText.h"

namespace safe_write::sys {

using Handle = intptr_t;

// What became of one system call, as far as the safe write cares.
enum class Error {
    None,
    Missing,      // no such file or folder
    Exists,       // the name is taken (a new file only)
    InUse,        // another program's open handle stands in the way
    Refused,      // no right: write-protected, or not ours to change
    TooLong,      // the name passes the system's limit
    NotAFile,     // a folder, pipe or device
    DiskFull,     // no room left on the disk (or in the user's quota)
    TooLarge,     // larger than the caller's limit (never a system's answer)
    Unsupported,  // the system or its file system has no such call
    Other,        // a disk error...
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

// Who a file is, as a journal made for it must find it again: its full path
// (absolute, links followed, no short names) and the system's own id for it,
// which no other file on that volume has while it exists, but which a file
// made after it is gone may get again.
struct FileIdentity {
    Path fullPath;
    uint64_t volume = 0;
    // Windows' 128-bit file id where the file system gives one (NTFS and
    // ReFS from Windows 8 on), else its 64-bit index, or POSIX's inode, here.
    uint64_t idHigh = 0;
    uint64_t idLow = 0;

    bool SameId(const FileIdentity& other) const {
        return volume == other.volume && idHigh == other.idHigh && idLow == other.idLow;
    }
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
    virtual Error Resolve(const Path& native, Path& target) = 0;
    // A missing name gives Kind::Missing with Error::None; Error::Missing
    // means its folder is missing too.
    virtual Error LookAt(const Path& path, Facts& facts) = 0;

    // Whether anything has the name, in one call: what a look for a file
    // that is usually missing costs on every read.
    virtual bool Exists(const Path& path) = 0;
    // Opens an existing plain file, letting others read, write and replace it.
    virtual Error OpenToRead(const Path& path, Handle& file) = 0;
    virtual Error OpenToWrite(const Path& path, Handle& file) = 0;
    // Makes a file of a name not taken (Error::Exists otherwise), with what
    // `like` carries over, or a new file's usual permissions without it.
    virtual Error CreateNew(const Path& path, const Facts* like, Handle& file) = 0;
    // Reads on from where the last read ended.
    virtual Error Read(Handle file, char* buffer, size_t size, size_t& got) = 0;
    // Writes at `offset` from the file's start; may write less than `size`.
    virtual Error Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) = 0;
    // Secures room on the disk for the file's first `size` bytes, so that
    // writing them cannot fail for want of room; the file's length and
    // contents stay as they are. Error::Unsupported where it cannot be done.
    virtual Error Reserve(Handle file, uint64_t size) = 0;
    // Makes the file `length` bytes long.
    virtual Error SetLength(Handle file, uint64_t length) = 0;
    // Puts what was written, and the file's length, on the disk.
    virtual Error Flush(Handle file) = 0;
    // Never fails a caller that only cleans up; a close after writing may
    // report a late write error.
    virtual Error Close(Handle file) = 0;

    // One step: `to` names `from`'s file afterwards, or nothing changed.
    // `replace` lets it take an existing file's place.
    virtual Error Rename(const Path& from, const Path& to, bool replace) = 0;
    // Puts the names in `folder` on the disk as the last renames into it and
    // new files in it left them. `moved` is open on the file that was renamed
    // or made there: POSIX syncs the folder; Windows, which cannot flush a
    // folder, flushes `moved`, and with it its name.
    virtual Error SyncNames(const Path& folder, Handle moved) = 0;
    virtual Error Remove(const Path& path) = 0;
    // The file's full path and id; Error::Missing where there is no file.
    virtual Error Identify(const Path& path, FileIdentity& identity) = 0;
    // Whether two full paths name the same file, by the rule that the save's
    // lock compares them by (on Windows: in one case, for all of Unicode).
    virtual bool SamePath(const Path& one, const Path& other) const = 0;
    // A path as a message to the pilot shows it, in the system's 8-bit code
    // page (no "\\?\" prefix).
    virtual std::string Shown(const Path& path) const = 0;
    // The local date and time, as a file name may carry them: "20261218-115300".
    virtual Path TimeTag() = 0;

    // The names in a folder.
    virtual Error List(const Path& folder, std::vector<Path>& names) = 0;
    // Makes the folder and whichever of its parents are missing, each name
    // put on the disk; none where it exists.
    virtual Error MakeFolder(const Path& folder) = 0;
    // Where the rollback journals of writes in place are kept: a folder of the
    // user's own, outside every aircraft folder, which may not exist yet; ""
    // where the system cannot tell.
    virtual Path JournalFolder() = 0;

    // The lock that writers of one file take turns by, across processes,
    // whatever name the file is given (another case, a short name, another
    // drive letter for its folder); dropped by the system when its process
    // ends, crash or not.
    // Error::InUse when another holds it longer than `waitMs`.
    virtual Error Lock(const Path& target, uint32_t waitMs, Handle& lock) = 0;
    virtual void Unlock(Handle lock) = 0;

    virtual void Pause(uint32_t ms) = 0;
    // The time now, on the clock that write times come from.
    virtual int64_t Now() = 0;
    // How far apart two write times on the file system that holds `path`
    // (a file of which has `stamp`) must be to tell the writes apart, in the
    // stamp's units: FAT keeps two seconds, others the system clock's tick.
    virtual int64_t TimeResolution(const Path& path, const FileStamp& stamp) = 0;
    // Bits that differ between processes and calls (process id, clock).
    virtual uint32_t Entropy() = 0;
};

// This machine's own system.
System& Real();

}  // namespace safe_write::sys
