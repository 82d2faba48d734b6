// The safe write, the same on every system: lock, look, read, change, keep the
// original, write a temporary file, flush, one rename, flush the folder (or
// write in place where that cannot be done), clean up. The system calls it is
// made of are behind sys::System (AtomicFileSystem.h).
#include "AtomicFile.h"

#include <algorithm>
#include <climits>

#include "AtomicFileSystem.h"

namespace atomic_file {

using sys::Fault;
using sys::Handle;
using sys::Kind;
using sys::Path;

namespace {

Timings timings;

// Temporary names differ by a tag; a clash (another process's file, or one
// that could not be removed) is settled by trying another.
constexpr int kMaxTempAttempts = 100;

Failure Reported(Fault fault) {
    switch (fault) {
        case Fault::None:
            return Failure::None;
        case Fault::InUse:
            return Failure::InUse;
        case Fault::Refused:
            return Failure::MayNotChange;
        case Fault::TooLong:
            return Failure::PathTooLong;
        case Fault::DiskFull:
            return Failure::DiskFull;
        case Fault::TooLarge:
            return Failure::TooLarge;
        default:
            return Failure::Other;
    }
}

Status StatusOf(Fault fault) {
    if (fault == Fault::None) return Status::Ok;
    return fault == Fault::Missing ? Status::Missing : Status::Failed;
}

// A folder that will not take one more file: what writing in place gets round.
bool NoRoomForANewFile(Fault fault) {
    return fault == Fault::Refused || fault == Fault::TooLong;
}

Path Widened(std::string_view ascii) {
    return Path(ascii.begin(), ascii.end());
}

size_t NameStart(const sys::System& system, const Path& path) {
    size_t separator = path.rfind(system.Names().separator);
    return separator == Path::npos ? 0 : separator + 1;
}

Path FolderOf(const sys::System& system, const Path& path) {
    size_t start = NameStart(system, path);
    if (start == 0) return Widened(".");
    return path.substr(0, start == 1 ? 1 : start - 1);
}

Path Joined(const sys::System& system, const Path& folder, const Path& name) {
    return folder + system.Names().separator + name;
}

// "Aircraft.cfg.lastora-" (".Aircraft.cfg.lastora-" where a dot hides it).
Path TempPrefix(const sys::System& system, const Path& target) {
    Path prefix = system.Names().dotHides ? Widened(".") : Path();
    return prefix + target.substr(NameStart(system, target)) + Widened(kTempInfix);
}

Path TempName(sys::System& system, const Path& target) {
    static const char kDigits[] = "0123456789abcdef";
    uint32_t bits = system.Entropy();
    std::string tag(8, '0');
    for (int digit = 7; digit >= 0; --digit, bits >>= 4) tag[static_cast<size_t>(digit)] = kDigits[bits & 15];
    return Joined(system, FolderOf(system, target), TempPrefix(system, target) + Widened(tag) + Widened(kTempEnding));
}

bool IsOurTemporary(const sys::System& system, const Path& name, const Path& prefix) {
    const Path ending = Widened(kTempEnding);
    if (name.size() <= prefix.size() + ending.size()) return false;
    auto same = [&](sys::Char a, sys::Char b) {
        if (system.Names().ignoresCase) {
            if (a >= 'a' && a <= 'z') a = static_cast<sys::Char>(a - 'a' + 'A');
            if (b >= 'a' && b <= 'z') b = static_cast<sys::Char>(b - 'a' + 'A');
        }
        return a == b;
    };
    return std::equal(prefix.begin(), prefix.end(), name.begin(), same) &&
           std::equal(ending.rbegin(), ending.rend(), name.rbegin(), same);
}

// Our temporary files that an interrupted write of this file left behind.
void RemoveLeftovers(sys::System& system, const Path& target) {
    const Path folder = FolderOf(system, target);
    const Path prefix = TempPrefix(system, target);
    std::vector<Path> names;
    if (system.List(folder, names) != Fault::None) return;
    for (const Path& name : names) {
        if (IsOurTemporary(system, name, prefix)) system.Remove(Joined(system, folder, name));
    }
}

// A handle closed on every way out; Close() for the way that cares how the
// close went.
class OpenFile {
public:
    explicit OpenFile(sys::System& system) : system_(system) {}
    ~OpenFile() {
        if (open_) system_.Close(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    Handle& Slot() {
        open_ = true;
        return handle_;
    }
    void Opened(Fault fault) { open_ = fault == Fault::None; }
    Handle Get() const { return handle_; }
    Fault Close() {
        open_ = false;
        return system_.Close(handle_);
    }

private:
    sys::System& system_;
    Handle handle_ = -1;
    bool open_ = false;
};

class HeldLock {
public:
    HeldLock(sys::System& system, const Path& target) : system_(system) {
        result_ = system.Lock(target, timings.lockWaitMs, handle_);
    }
    ~HeldLock() {
        if (result_ == Fault::None) system_.Unlock(handle_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    Fault Result() const { return result_; }

private:
    sys::System& system_;
    Handle handle_ = -1;
    Fault result_ = Fault::Other;
};

// From the file's start, on through short writes.
Fault WriteAll(sys::System& system, Handle file, std::string_view contents) {
    for (uint64_t offset = 0; !contents.empty();) {
        size_t written = 0;
        Fault fault =
            system.Write(file, offset, contents.data(), std::min<size_t>(contents.size(), 16u << 20), written);
        if (fault != Fault::None) return fault;
        if (written == 0) return Fault::Other;
        contents.remove_prefix(written);
        offset += written;
    }
    return Fault::None;
}

// The whole plain file of at most `sizeLimit` bytes, with the stamp it had
// before the read, so that a change during the read shows as a changed stamp.
// Looked at before it is opened, so that a pipe or device never is.
Fault ReadWhole(sys::System& system, const Path& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    contents.clear();
    sys::Facts facts;
    Fault fault = system.LookAt(path, facts);
    if (fault != Fault::None) return fault;
    if (facts.kind == Kind::Missing) return Fault::Missing;
    if (facts.kind != Kind::File) return Fault::NotAFile;
    // Kept far below the largest size_t, so that no size below can wrap.
    sizeLimit = std::min<uint64_t>(sizeLimit, SIZE_MAX / 4);
    if (facts.stamp.size > sizeLimit) return Fault::TooLarge;
    stamp = facts.stamp;

    OpenFile file(system);
    file.Opened(fault = system.OpenToRead(path, file.Slot()));
    if (fault != Fault::None) return fault;
    // One byte more than the size, so that the loop sees the end at once.
    contents.resize(static_cast<size_t>(facts.stamp.size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > sizeLimit) return Fault::TooLarge;  // grew past the limit meanwhile
            contents.resize(static_cast<size_t>(std::min<uint64_t>(sizeLimit + 1, uint64_t{filled} * 2)));
        }
        size_t got = 0;
        fault = system.Read(file.Get(), &contents[filled], std::min<size_t>(contents.size() - filled, 1u << 20), got);
        if (fault != Fault::None) return fault;
        if (got == 0) break;
        filled += got;
    }
    contents.resize(filled);
    return Fault::None;
}

// A new file beside `target` holding `contents`, flushed to disk before
// anything renames it: otherwise a power cut after the rename could leave
// the name on data never written. Removed again on failure.
Fault WriteTemporary(sys::System& system, const Path& target, const sys::Facts* like, std::string_view contents,
                     Path& tempPath) {
    OpenFile file(system);
    Fault fault = Fault::Exists;
    for (int attempt = 0; fault == Fault::Exists && attempt < kMaxTempAttempts; ++attempt) {
        tempPath = TempName(system, target);
        file.Opened(fault = system.CreateNew(tempPath, like, file.Slot()));
    }
    if (fault != Fault::None) return fault == Fault::Exists ? Fault::Other : fault;
    fault = WriteAll(system, file.Get(), contents);
    if (fault == Fault::None) fault = system.Flush(file.Get());
    Fault closed = file.Close();
    if (fault == Fault::None) fault = closed;
    if (fault != Fault::None) system.Remove(tempPath);
    return fault;
}

// Renames in one step and puts the new name on the disk: until then a power
// cut could bring back the old name.
Fault RenameDurably(sys::System& system, const Path& from, const Path& to, bool replace) {
    Fault fault = system.Rename(from, to, replace);
    if (fault != Fault::None) return fault;
    return system.SyncRename(FolderOf(system, to), to);
}

// The copy of the original, made once: an existing copy is never touched.
// Where the folder takes no new file the save goes on without it; any other
// failure stops the save before the file changes.
Fault KeepOriginal(sys::System& system, const Path& target, const Path& copyPath, const sys::Facts& original,
                   const std::string& contents) {
    sys::Facts copy;
    Fault fault = system.LookAt(copyPath, copy);
    if (fault != Fault::None) return fault;
    if (copy.kind != Kind::Missing) return Fault::None;
    Path tempPath;
    fault = WriteTemporary(system, target, &original, contents, tempPath);
    if (NoRoomForANewFile(fault)) return Fault::None;
    if (fault != Fault::None) return fault;
    fault = RenameDurably(system, tempPath, copyPath, false);
    if (fault != Fault::None) system.Remove(tempPath);
    return NoRoomForANewFile(fault) ? Fault::None : fault;
}

// Puts the new contents in the file's place with one rename. A reader that
// holds the file without letting it be replaced is given a moment to let go;
// InUse or a NoRoomForANewFile fault then leave the way in place open.
Fault Replace(sys::System& system, const Path& target, const sys::Facts* like, const std::string& contents) {
    Path tempPath;
    Fault fault = WriteTemporary(system, target, like, contents, tempPath);
    if (fault != Fault::None) return fault;
    for (uint32_t attempt = 1;; ++attempt) {
        fault = system.Rename(tempPath, target, true);
        if (fault != Fault::InUse || attempt >= timings.replaceAttempts) break;
        system.Pause(timings.retryDelayMs);
    }
    if (fault != Fault::None) {
        system.Remove(tempPath);
        return fault;
    }
    return system.SyncRename(FolderOf(system, target), target);
}

// The new contents over the old, then flushed, as the Windows profile
// functions write: not one step, but possible where no new file is. Room for
// a longer file is secured before the first byte is overwritten, so that a
// full disk stops the write while the file is still as it was; a shorter
// file's end is cut only once the new contents are on the disk, since a
// length can reach the disk before the data written ahead of it. A crash can
// leave the new contents followed by the old end, never the old ones cut short.
Fault OverwriteAndFlush(sys::System& system, Handle file, std::string_view old, std::string_view contents) {
    Fault fault = WriteAll(system, file, contents);
    if (fault == Fault::None) fault = system.Flush(file);
    if (fault == Fault::None && contents.size() < old.size()) {
        fault = system.SetLength(file, contents.size());
        if (fault == Fault::None) fault = system.Flush(file);
    }
    return fault;
}

Fault WriteInPlace(sys::System& system, const Path& target, const std::string& old, const std::string& contents,
                   uint64_t& roomNeeded) {
    OpenFile file(system);
    Fault fault;
    file.Opened(fault = system.OpenToWrite(target, file.Slot()));
    if (fault != Fault::None) return fault;
    if (contents.size() > old.size()) {
        fault = system.Reserve(file.Get(), contents.size());
        if (fault != Fault::None) {
            // A reservation cut short may have lengthened the file.
            system.SetLength(file.Get(), old.size());
            if (fault == Fault::DiskFull) roomNeeded = contents.size() - old.size();
            return fault;
        }
    }
    fault = OverwriteAndFlush(system, file.Get(), old, contents);
    // Part of the file may be new: the old contents go back where they can,
    // so that a failed save leaves the file as it was.
    if (fault != Fault::None) OverwriteAndFlush(system, file.Get(), contents, old);
    Fault closed = file.Close();
    return fault == Fault::None ? closed : fault;
}

// The file as it is now: a missing file is no fault, a missing folder is.
Fault LookAtTarget(sys::System& system, const Path& target, sys::Facts& facts) {
    Fault fault = system.LookAt(target, facts);
    if (fault != Fault::None) return fault;
    if (facts.kind == Kind::Missing) {
        sys::Facts folder;
        fault = system.LookAt(FolderOf(system, target), folder);
        if (fault != Fault::None) return fault;
        return folder.kind == Kind::Folder ? Fault::None : Fault::Missing;
    }
    if (facts.kind != Kind::File) return Fault::NotAFile;
    // Refused at once, as the Windows profile functions refuse it.
    return facts.writable ? Fault::None : Fault::Refused;
}

// Removes the copy where it holds exactly `contents`; a copy that cannot be
// read or removed stays, which costs the pilot nothing.
void DropSameCopy(sys::System& system, const Path& copyPath, uint64_t sizeLimit, const std::string& contents) {
    std::string copy;
    FileStamp stamp;
    if (ReadWhole(system, copyPath, sizeLimit, copy, stamp) == Fault::None && copy == contents) system.Remove(copyPath);
}

Fault Change(sys::System& system, const Path& target, const Update& update, FileStamp& written, uint64_t& roomNeeded) {
    sys::Facts facts;
    Fault fault = LookAtTarget(system, target, facts);
    if (fault != Fault::None) return fault;

    HeldLock lock(system, target);
    if (lock.Result() != Fault::None) return lock.Result();
    // Looked at again under the lock: another writer may have changed, made
    // or removed the file meanwhile.
    fault = LookAtTarget(system, target, facts);
    if (fault != Fault::None) return fault;
    const bool exists = facts.kind == Kind::File;

    std::string current;
    if (exists) {
        RemoveLeftovers(system, target);
        FileStamp stamp;
        fault = ReadWhole(system, target, update.sizeLimit, current, stamp);
        if (fault == Fault::InUse || fault == Fault::TooLarge) return fault;
        if (fault != Fault::None) return Fault::Other;
    }
    std::string updated;
    if (!update.change(current, updated)) return Fault::Other;
    if (updated.size() > update.sizeLimit) return Fault::TooLarge;
    if (exists && !update.originalCopySuffix.empty()) {
        fault = KeepOriginal(system, target, target + Widened(update.originalCopySuffix), facts, current);
        // The copy and the new contents each need a file of their own.
        if (fault == Fault::DiskFull) roomNeeded = current.size() + updated.size();
        if (fault != Fault::None) return fault;
    }

    fault = Replace(system, target, exists ? &facts : nullptr, updated);
    if (fault == Fault::DiskFull) roomNeeded = updated.size();
    if (exists && (fault == Fault::InUse || NoRoomForANewFile(fault))) {
        fault = WriteInPlace(system, target, current, updated, roomNeeded);
    }
    if (fault != Fault::None) return fault;
    if (system.LookAt(target, facts) != Fault::None || facts.kind != Kind::File) return Fault::Other;
    written = facts.stamp;
    if (!update.sameCopySuffixToDrop.empty())
        DropSameCopy(system, target + Widened(update.sameCopySuffixToDrop), update.sizeLimit, updated);
    return Fault::None;
}

}  // namespace

const Timings& CurrentTimings() {
    return timings;
}
void SetTimings(const Timings& changed) {
    timings = changed;
}

// The program's own names (".\Aircraft.cfg") are read as it gives them,
// relative to the current folder, as the Windows profile functions read them.
Status StampOf(const std::string& path, FileStamp& stamp) {
    sys::System& system = sys::Current();
    sys::Facts facts;
    Fault fault = system.LookAt(system.Native(path), facts);
    if (fault != Fault::None) return StatusOf(fault);
    if (facts.kind == Kind::Missing) return Status::Missing;
    if (facts.kind != Kind::File) return Status::Failed;
    stamp = facts.stamp;
    return Status::Ok;
}

Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    sys::System& system = sys::Current();
    Status status = StatusOf(ReadWhole(system, system.Native(path), sizeLimit, contents, stamp));
    if (status != Status::Ok) contents.clear();
    return status;
}

bool StampIsSettled(const std::string& path, const FileStamp& stamp) {
    sys::System& system = sys::Current();
    // A write time ahead of now (another machine's clock) is never settled.
    return system.Now() - stamp.writeTime > system.TimeResolution(system.Native(path), stamp.device);
}

Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written, uint64_t& roomNeeded) {
    sys::System& system = sys::Current();
    Path target;
    roomNeeded = 0;
    Fault fault = system.Resolve(system.Native(path), target);
    if (fault == Fault::None) fault = Change(system, target, update, written, roomNeeded);
    return Reported(fault);
}

Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written) {
    uint64_t roomNeeded = 0;
    return UpdateFile(path, update, written, roomNeeded);
}

namespace sys {
namespace {
System* current = nullptr;
}  // namespace

System& Current() {
    return current ? *current : Real();
}
void Use(System* system) {
    current = system;
}
}  // namespace sys

}  // namespace atomic_file
