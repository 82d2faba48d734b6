// The safe write, the same on every system: lock, look, put back what an
// unfinished write in place left, read, change, keep the original, write a
// temporary file, flush, one rename, put the name on the disk (or write in
// place, with a rollback journal, where that cannot be done), clean up. The system calls it is
// made of are behind sys::System (system/SystemCalls.h).
#include "SafeWrite.h"

#include <algorithm>
#include <climits>

#include "WriteSteps.h"
#include "JournalRecovery.h"

namespace safe_write {

using sys::Error;
using sys::Handle;
using sys::Kind;
using sys::Path;
using namespace steps;

namespace {

Timings timings;

// Temporary names differ by a tag; a clash (another process's file, or one
// that could not be removed) is settled by trying another.
constexpr int kMaxTempAttempts = 100;

Status StatusOf(Error error) {
    if (error == Error::None) return Status::Ok;
    if (error == Error::InUse) return Status::InUse;
    return error == Error::Missing ? Status::Missing : Status::Failed;
}

// A folder that will not take one more file: what writing in place gets round.
bool NoRoomForANewFile(Error error) {
    return error == Error::Refused || error == Error::TooLong;
}

size_t NameStart(const sys::System& system, const Path& path) {
    size_t separator = path.rfind(system.Names().separator);
    return separator == Path::npos ? 0 : separator + 1;
}

// "Aircraft.cfg.lastora-" (".Aircraft.cfg.lastora-" where a dot hides it).
Path TempPrefix(const sys::System& system, const Path& target) {
    Path prefix = system.Names().dotHides ? Widened(".") : Path();
    return prefix + target.substr(NameStart(system, target)) + Widened(kTempInfix);
}

Path TempName(sys::System& system, const Path& target) {
    return Joined(system, FolderOf(system, target),
                  TempPrefix(system, target) + sys::Hex(system.Entropy()) + Widened(kTempEnding));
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
    if (system.List(folder, names) != Error::None) return;
    for (const Path& name : names) {
        if (IsOurTemporary(system, name, prefix)) system.Remove(Joined(system, folder, name));
    }
}

// A new file beside `target` holding `contents`, flushed to disk before
// anything renames it: otherwise a power cut after the rename could leave
// the name on data never written. Left open in `file`, so that its name can
// be put on the disk by it once it is moved; removed again on failure.
Error WriteTemporary(sys::System& system, const Path& target, const sys::Facts* like, std::string_view contents,
                     OpenFile& file, Path& tempPath) {
    Error error = Error::Exists;
    for (int attempt = 0; error == Error::Exists && attempt < kMaxTempAttempts; ++attempt) {
        tempPath = TempName(system, target);
        file.Opened(error = system.CreateNew(tempPath, like, file.Slot()));
    }
    if (error != Error::None) return error == Error::Exists ? Error::Other : error;
    error = WriteAll(system, file.Get(), contents);
    if (error == Error::None) error = system.Flush(file.Get());
    if (error != Error::None) {
        file.Close();
        system.Remove(tempPath);
    }
    return error;
}

// How far a replace got: a rename that has happened is a finished save,
// whatever follows it, and is never followed by a write in place.
enum class Replaced { No, Moved };

// The moved file's name put on the disk, by the handle still open on it; a
// failure is tried again, as a disk that failed once may not fail twice.
Error SyncMoved(sys::System& system, const Path& folder, OpenFile& file) {
    Error error = Error::None;
    for (uint32_t attempt = 1;; ++attempt) {
        error = system.SyncNames(folder, file.Get());
        if (error == Error::None || attempt >= timings.replaceAttempts) break;
        system.Pause(timings.retryDelayMs);
    }
    const Error closed = file.Close();
    return error == Error::None ? closed : error;
}

// The copy of the original, made once: an existing copy is never touched.
// Where the folder takes no new file the save goes on without it; any other
// failure stops the save before the file changes.
Error KeepOriginal(sys::System& system, const Path& target, const Path& copyPath, const sys::Facts& original,
                   const std::string& contents) {
    sys::Facts copy;
    Error error = system.LookAt(copyPath, copy);
    if (error != Error::None) return error;
    if (copy.kind != Kind::Missing) return Error::None;
    Path tempPath;
    OpenFile file(system);
    error = WriteTemporary(system, target, &original, contents, file, tempPath);
    if (NoRoomForANewFile(error)) return Error::None;
    if (error != Error::None) return error;
    error = system.Rename(tempPath, copyPath, false);
    if (error != Error::None) {
        file.Close();
        system.Remove(tempPath);
        return NoRoomForANewFile(error) ? Error::None : error;
    }
    return SyncMoved(system, FolderOf(system, copyPath), file);
}

// Puts the new contents in the file's place with one rename. A reader that
// holds the file without letting it be replaced is given a moment to let go;
// InUse or a NoRoomForANewFile error, with nothing moved, then leave the way
// in place open.
Error Replace(sys::System& system, const Path& target, const sys::Facts* like, const std::string& contents,
              Replaced& replaced) {
    replaced = Replaced::No;
    Path tempPath;
    OpenFile file(system);
    Error error = WriteTemporary(system, target, like, contents, file, tempPath);
    if (error != Error::None) return error;
    for (uint32_t attempt = 1;; ++attempt) {
        error = system.Rename(tempPath, target, true);
        if (error != Error::InUse || attempt >= timings.replaceAttempts) break;
        system.Pause(timings.retryDelayMs);
    }
    if (error != Error::None) {
        file.Close();
        system.Remove(tempPath);
        return error;
    }
    replaced = Replaced::Moved;
    return SyncMoved(system, FolderOf(system, target), file);
}

// What a write in place tells beyond its error.
struct InPlace {
    uint64_t roomNeeded = 0;
    Path fullDisk;           // a folder on the disk that is full, where it is not the file's
    bool noJournal = false;  // the journal folder (`journalFolder`) could not be made
    Path journalFolder;
    bool putBackLater = false;  // the old contents stay in the journal for the next start
};

uint64_t Growth(const std::string& old, const std::string& contents) {
    return contents.size() > old.size() ? contents.size() - old.size() : 0;
}

// Whether the folder lies on another disk than the file that `facts` are of.
bool OnAnotherDisk(sys::System& system, const Path& folder, const sys::Facts& facts) {
    sys::Facts folderFacts;
    return system.LookAt(folder, folderFacts) == Error::None && folderFacts.stamp.device != facts.stamp.device;
}

// The new contents over the old, as the Windows profile functions write:
// not one step, but possible where no new file is. The old and the new
// contents are kept in a rollback journal on the disk first, so that
// whatever ends the write (a kill, a power cut, a full disk, a failing disk)
// the next start puts the old ones back, where nobody wrote into the file
// since. Room for a longer file is secured where the system can, so that a
// full disk mostly stops the write before the first byte is overwritten.
Error WriteInPlace(sys::System& system, const Path& target, const sys::Facts& facts, const std::string& old,
                   const std::string& contents, InPlace& told) {
    OpenFile file(system);
    Error error;
    file.Opened(error = system.OpenToWrite(target, file.Slot()));
    if (error != Error::None) return error;
    journal::Kept kept;
    error = system.Identify(target, kept.file);
    if (error != Error::None) return error;
    const Path journalPath = journal::PathFor(system, target, facts);
    told.journalFolder = journalPath.empty() ? system.JournalFolder() : FolderOf(system, journalPath);
    if (!journalPath.empty()) error = system.MakeFolder(told.journalFolder);
    if (journalPath.empty() || (error != Error::None && error != Error::DiskFull)) {
        told.noJournal = true;
        return journalPath.empty() ? Error::Other : error;
    }
    kept.old = old;
    kept.written = contents;
    journal::Entry entry(system);
    if (error == Error::None) error = entry.Begin(journalPath, kept);
    if (error == Error::DiskFull) {
        if (OnAnotherDisk(system, told.journalFolder, facts)) {
            told.fullDisk = told.journalFolder;
            told.roomNeeded = journal::Entry::SizeFor(kept);
        } else {
            told.roomNeeded = journal::Entry::SizeFor(kept) + Growth(old, contents);
        }
    }
    if (error != Error::None) return error;
    if (contents.size() > old.size()) {
        error = system.Reserve(file.Get(), contents.size());
        if (error == Error::DiskFull) told.roomNeeded = Growth(old, contents);
        if (error != Error::None && error != Error::Unsupported) {
            entry.End();
            return error;
        }
    }
    error = WriteOver(system, file.Get(), contents);
    if (error == Error::DiskFull) told.roomNeeded = Growth(old, contents);
    if (error != Error::None) {
        // Part of the file may be new: the old contents go back at once
        // where they can, by the journal at the next start where not.
        if (WriteOver(system, file.Get(), old) == Error::None && file.Close() == Error::None) {
            entry.End();
        } else {
            told.putBackLater = true;
        }
        return error;
    }
    error = file.Close();
    if (error != Error::None) {
        told.putBackLater = true;
        return error;
    }
    // The new contents are on the disk: a journal that stays is found
    // finished by the next look, and removed then.
    entry.End();
    return Error::None;
}

// The file as it is now: a missing file is no error, a missing folder is.
Error LookAtTarget(sys::System& system, const Path& target, sys::Facts& facts) {
    Error error = system.LookAt(target, facts);
    if (error != Error::None) return error;
    if (facts.kind == Kind::Missing) {
        sys::Facts folder;
        error = system.LookAt(FolderOf(system, target), folder);
        if (error != Error::None) return error;
        return folder.kind == Kind::Folder ? Error::None : Error::Missing;
    }
    if (facts.kind != Kind::File) return Error::NotAFile;
    // Refused at once, as the Windows profile functions refuse it.
    return facts.writable ? Error::None : Error::Refused;
}

// Removes the copy where it holds exactly `contents`; a copy that cannot be
// read or removed stays, which costs the pilot nothing.
void DropSameCopy(sys::System& system, const Path& copyPath, uint64_t sizeLimit, const std::string& contents) {
    std::string copy;
    sys::Facts facts;
    if (ReadWhole(system, copyPath, sizeLimit, copy, facts) == Error::None && copy == contents) system.Remove(copyPath);
}

Error Change(sys::System& system, journal::Record& record, const Path& target, const Update& update, FileStamp& written,
             WriteDetails& details, Failure& special) {
    sys::Facts facts;
    Error error = LookAtTarget(system, target, facts);
    if (error != Error::None) return error;

    HeldLock lock(system, target, timings.lockWaitMs);
    if (lock.Result() != Error::None) return lock.Result();
    // Looked at again under the lock: another writer may have changed, made
    // or removed the file meanwhile.
    error = LookAtTarget(system, target, facts);
    if (error != Error::None) return error;
    const bool exists = facts.kind == Kind::File;

    std::string current;
    if (exists) {
        // A write in place that did not finish is undone before anything else.
        JournalNotice waiting;
        if (journal::Recover(system, record, target, facts, waiting) == journal::Finding::Waiting) {
            special = Failure::Waiting;
            details.journal = waiting.journal;
            details.cause = waiting.cause;
            return Error::Other;
        }
        RemoveLeftovers(system, target);
        error = ReadLookedAt(system, target, facts, update.sizeLimit, current);
        if (error == Error::InUse || error == Error::TooLarge) return error;
        if (error != Error::None) return Error::Other;
    }
    std::string updated;
    if (!update.change(current, updated)) return Error::Other;
    if (updated.size() > update.sizeLimit) return Error::TooLarge;
    if (exists && !update.originalCopySuffix.empty()) {
        error = KeepOriginal(system, target, target + Widened(update.originalCopySuffix), facts, current);
        // The copy and the new contents each need a file of their own.
        if (error == Error::DiskFull) details.roomNeeded = current.size() + updated.size();
        if (error != Error::None) return error;
    }

    Replaced replaced = Replaced::No;
    error = Replace(system, target, exists ? &facts : nullptr, updated, replaced);
    if (error == Error::DiskFull) details.roomNeeded = updated.size();
    if (replaced == Replaced::Moved && error != Error::None) {
        details.notOnDisk = true;
    } else if (exists && (error == Error::InUse || NoRoomForANewFile(error))) {
        InPlace told;
        error = WriteInPlace(system, target, facts, current, updated, told);
        details.roomNeeded = told.roomNeeded;
        details.fullDisk = told.fullDisk.empty() ? std::string() : system.Shown(told.fullDisk);
        details.putBackLater = told.putBackLater;
        if (told.noJournal) {
            special = Failure::NoJournal;
            details.journal = system.Shown(told.journalFolder);
            details.cause = journal::FailureOf(error);
        }
    }
    if (error != Error::None) return error;
    if (system.LookAt(target, facts) != Error::None || facts.kind != Kind::File) return Error::Other;
    written = facts.stamp;
    if (!update.sameCopySuffixToDrop.empty())
        DropSameCopy(system, target + Widened(update.sameCopySuffixToDrop), update.sizeLimit, updated);
    return Error::None;
}

// The system in use and its journal's record, which is of that system's
// files: a new system starts with a record of its own.
struct InUse {
    sys::System* system = nullptr;  // the real one
    journal::Record record;
};

InUse& Used() {
    static InUse used;
    return used;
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
    Error error = system.LookAt(system.Native(path), facts);
    if (error != Error::None) return StatusOf(error);
    if (facts.kind == Kind::Missing) return Status::Missing;
    if (facts.kind != Kind::File) return Status::Failed;
    stamp = facts.stamp;
    return Status::Ok;
}

// A file that an unfinished write in place left is put back, under the
// lock, before it is read; where that cannot be done now, it is not read:
// the journal waits, and the pilot is told why.
Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp,
               JournalNotice* waitingOut) {
    sys::System& system = sys::Current();
    journal::Record& record = Used().record;
    const Path native = system.Native(path);
    sys::Facts facts;
    contents.clear();
    Error error = system.LookAt(native, facts);
    if (error == Error::None && facts.kind == Kind::File && record.MayBeWaiting(system, native, facts)) {
        HeldLock lock(system, native, timings.lockWaitMs);
        error = lock.Result() == Error::None ? system.LookAt(native, facts) : lock.Result();
        JournalNotice waiting;
        if (error == Error::None && facts.kind == Kind::File &&
            journal::Recover(system, record, native, facts, waiting) == journal::Finding::Waiting) {
            if (waitingOut) *waitingOut = waiting;
            return Status::Waiting;
        }
    }
    if (error == Error::None) error = ReadLookedAt(system, native, facts, sizeLimit, contents);
    if (error == Error::None) stamp = facts.stamp;
    Status status = StatusOf(error);
    if (status != Status::Ok) contents.clear();
    return status;
}

void LookThroughJournals() {
    journal::LookThrough(sys::Current(), Used().record, timings.lockWaitMs);
}

std::vector<JournalNotice> TakeJournalNotices() {
    return Used().record.TakeNotices();
}

bool StampIsSettled(const std::string& path, const FileStamp& stamp) {
    sys::System& system = sys::Current();
    // A write time ahead of now (another machine's clock) is never settled.
    return system.Now() - stamp.writeTime > system.TimeResolution(system.Native(path), stamp);
}

Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written, WriteDetails& details) {
    sys::System& system = sys::Current();
    Path target;
    details = WriteDetails();
    Failure special = Failure::None;
    Error error = system.Resolve(system.Native(path), target);
    if (error == Error::None) error = Change(system, Used().record, target, update, written, details, special);
    if (error == Error::None) return Failure::None;
    if (special != Failure::None) return special;
    if (details.notOnDisk) return Failure::NotOnDisk;
    // A full disk always needs a byte more at least: never a room of none.
    if (error == Error::DiskFull && details.roomNeeded == 0) details.roomNeeded = 1;
    return journal::FailureOf(error);
}

Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written) {
    WriteDetails details;
    return UpdateFile(path, update, written, details);
}

namespace sys {
System& Current() {
    return Used().system ? *Used().system : Real();
}
void Use(System* system) {
    Used().system = system;
    Used().record.Forget();
}
}  // namespace sys

}  // namespace safe_write
