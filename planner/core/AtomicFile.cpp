// The safe write, the same on every system: lock, read, change, write, flush,
// put in place (or write in place where that cannot be done), clean up. The
// system calls it is made of live in AtomicFileSystem.h.
#include "AtomicFile.h"

#include "AtomicFileSystem.h"

namespace atomic_file {

using sys::Fault;

namespace {

Timings timings;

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
        default:
            return Failure::Other;
    }
}

// A folder that will not take one more file: what writing in place gets round.
bool NoRoomForANewFile(Fault fault) {
    return fault == Fault::Refused || fault == Fault::TooLong;
}

// The copy of the original, made once: an existing copy is never touched.
// Where the folder takes no new file the save goes on without it; any other
// failure stops the save before the file changes.
Fault KeepOriginal(const std::string& target, const std::string& copyPath, const sys::Facts& original,
                   const std::string& contents) {
    sys::Facts copy;
    Fault fault = sys::LookAt(copyPath, copy);
    if (fault == Fault::NotAFile || copy.exists) return Fault::None;
    if (fault != Fault::None) return fault;
    std::string tempPath;
    fault = sys::WriteTemporary(target, &original, contents, tempPath);
    if (NoRoomForANewFile(fault)) return Fault::None;
    if (fault != Fault::None) return fault;
    fault = sys::Rename(tempPath, copyPath, false);
    if (fault != Fault::None) sys::Remove(tempPath);
    return NoRoomForANewFile(fault) ? Fault::None : fault;
}

// Puts the new contents in the file's place with one rename. A reader that
// holds the file without letting it be replaced is given a moment to let go;
// InUse or a NoRoomForANewFile fault then leave the way in place open.
Fault Replace(const std::string& target, const sys::Facts* like, const std::string& contents) {
    std::string tempPath;
    Fault fault = sys::WriteTemporary(target, like, contents, tempPath);
    if (fault != Fault::None) return fault;
    for (uint32_t attempt = 1;; ++attempt) {
        fault = sys::Rename(tempPath, target, true);
        if (fault != Fault::InUse || attempt >= timings.replaceAttempts) break;
        sys::Pause(timings.retryDelayMs);
    }
    if (fault != Fault::None) sys::Remove(tempPath);
    return fault;
}

Fault Change(const std::string& target, const Update& update, FileStamp& written) {
    sys::Facts facts;
    Fault fault = sys::LookAt(target, facts);
    if (fault != Fault::None) return fault;
    // Refused at once, as the Windows profile functions refuse it.
    if (facts.exists && !facts.writable) return Fault::Refused;

    sys::Lock lock(target, timings.lockWaitMs);
    if (lock.Result() != Fault::None) return lock.Result();
    // Looked at again under the lock: another writer may have changed or
    // made the file meanwhile.
    fault = sys::LookAt(target, facts);
    if (fault != Fault::None) return fault;
    if (facts.exists && !facts.writable) return Fault::Refused;

    std::string current;
    if (facts.exists) {
        for (const std::string& leftover : sys::Leftovers(target)) sys::Remove(leftover);
        FileStamp stamp;
        if (update.knownStamp && *update.knownStamp == facts.stamp) {
            current = *update.knownContents;
        } else if ((fault = sys::ReadTarget(target, update.sizeLimit, current, stamp)) != Fault::None) {
            return fault == Fault::InUse ? fault : Fault::Other;
        }
    }
    std::string updated;
    if (!update.change(current, updated) || updated.size() > update.sizeLimit) return Fault::Other;
    if (facts.exists && !update.originalCopySuffix.empty()) {
        fault = KeepOriginal(target, target + update.originalCopySuffix, facts, current);
        if (fault != Fault::None) return fault;
    }

    fault = Replace(target, facts.exists ? &facts : nullptr, updated);
    if (facts.exists && (fault == Fault::InUse || NoRoomForANewFile(fault))) {
        fault = sys::WriteInPlace(target, updated);
    }
    if (fault != Fault::None) return fault;
    if (sys::LookAt(target, facts) != Fault::None || !facts.exists) return Fault::Other;
    written = facts.stamp;
    return Fault::None;
}

}  // namespace

const Timings& CurrentTimings() {
    return timings;
}
void SetTimings(const Timings& changed) {
    timings = changed;
}

Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written) {
    std::string target;
    Fault fault = sys::Resolve(path, target);
    if (fault == Fault::None) fault = Change(target, update, written);
    return Reported(fault);
}

bool RestoreFromLeftovers(const std::string& path) {
    // The file is there on almost every start: one look by its name settles it.
    FileStamp stamp;
    if (StampOf(path, stamp) != Status::Missing) return false;
    std::string target;
    sys::Facts facts;
    if (sys::Resolve(path, target) != Fault::None || sys::LookAt(target, facts) != Fault::None || facts.exists) {
        return false;
    }
    sys::Lock lock(target, timings.lockWaitMs);
    if (lock.Result() != Fault::None) return false;
    if (sys::LookAt(target, facts) != Fault::None || facts.exists) return false;
    for (const std::string& whole : sys::WholeLeftovers(target)) {
        if (sys::Rename(whole, target, false) == Fault::None) return true;
    }
    return false;
}

}  // namespace atomic_file
