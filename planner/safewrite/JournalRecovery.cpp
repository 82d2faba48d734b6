#include "JournalRecovery.h"

#include <algorithm>
#include <mutex>

namespace safe_write::journal {

namespace {

// The largest file the safe write takes, twice (old and new), with room for
// the rest.
constexpr uint64_t kLargestFile = 64u << 20;
constexpr uint64_t kLargestJournal = 2 * kLargestFile + (1u << 20);

}  // namespace

Failure FailureOf(Error error) {
    switch (error) {
        case Error::None:
            return Failure::None;
        case Error::InUse:
            return Failure::InUse;
        case Error::Refused:
            return Failure::MayNotChange;
        case Error::TooLong:
            return Failure::PathTooLong;
        case Error::DiskFull:
            return Failure::DiskFull;
        case Error::TooLarge:
            return Failure::TooLarge;
        default:
            return Failure::Other;
    }
}

namespace {

JournalNotice Noticed(sys::System& system, JournalNotice::Kind kind, const Path& file, const Path& journal,
                      Error cause = Error::None) {
    return {kind, system.Shown(file), system.Shown(journal), FailureOf(cause)};
}

// Kept where it is, and told: no save goes over the file until it is settled.
Finding Waits(sys::System& system, Record& record, const Path& file, const Path& journal, Error cause,
              JournalNotice& waiting) {
    waiting = Noticed(system, JournalNotice::Kind::Waiting, file, journal, cause);
    record.Tell(waiting);
    return Finding::Waiting;
}

// Set aside and told; where it cannot be moved, it waits where it is.
Finding SetsAside(sys::System& system, Record& record, const Path& file, const Path& journal, JournalNotice& waiting) {
    Path aside;
    const Error error = SetAside(system, journal, aside);
    if (error != Error::None) return Waits(system, record, file, journal, error, waiting);
    record.Tell(Noticed(system, JournalNotice::Kind::SetAside, file, aside));
    return Finding::SetAside;
}

// The journal is done with: the file holds the old or the new text.
void Finished(sys::System& system, const Path& journal) {
    steps::OpenFile file(system);
    Error error;
    file.Opened(error = system.OpenToWrite(journal, file.Slot()));
    // One that stays is settled the same way next time.
    if (error == Error::None) Emptied(system, file, journal);
}

// The old text over the file, its length set to the old text's through the
// same handle, all on the disk.
Error PutBack(sys::System& system, const Path& target, const std::string& old) {
    steps::OpenFile file(system);
    Error error;
    file.Opened(error = system.OpenToWrite(target, file.Slot()));
    if (error == Error::None) error = steps::WriteOver(system, file.Get(), old);
    if (error == Error::None) error = file.Close();
    return error;
}

// The journal at `journal`, read: settled for the file at `target`.
Finding Settle(sys::System& system, Record& record, const Path& journal, const Path& target, sys::Facts& facts,
               JournalNotice& waiting) {
    std::string bytes;
    sys::Facts journalFacts;
    Error error = steps::ReadWhole(system, journal, kLargestJournal, bytes, journalFacts);
    if (error == Error::Missing) return Finding::None;  // another planner settled it meanwhile
    if (error != Error::None) return Waits(system, record, target, journal, error, waiting);
    Kept kept;
    switch (Parse(bytes, kept)) {
        case Read::Torn:
            // Never finished, so its file was never overwritten.
            system.Remove(journal);
            return Finding::None;
        case Read::Foreign:
            return SetsAside(system, record, kept.file.fullPath.empty() ? target : kept.file.fullPath, journal,
                             waiting);
        case Read::Whole:
            break;
    }
    sys::FileIdentity now;
    error = system.Identify(target, now);
    if (error != Error::None) return Waits(system, record, target, journal, error, waiting);
    if (!now.SameId(kept.file) || !system.SamePath(now.fullPath, kept.file.fullPath)) {
        // Another file's, whose id this file has now: that file was replaced
        // or removed since its save was cut short. Nothing of this file's.
        JournalNotice aside;
        if (SetsAside(system, record, kept.file.fullPath, journal, aside) == Finding::Waiting) {
            waiting = aside;
            return Finding::Waiting;
        }
        return Finding::None;
    }
    std::string current;
    error = steps::ReadWhole(system, target, kLargestFile, current, facts);
    if (error != Error::None) return Waits(system, record, target, journal, error, waiting);
    switch (Classify(current, kept)) {
        case Holds::Old:
        case Holds::New:
            Finished(system, journal);
            return Finding::None;
        case Holds::Changed:
            return SetsAside(system, record, target, journal, waiting);
        case Holds::Torn:
            break;
    }
    error = PutBack(system, target, kept.old);
    if (error != Error::None) return Waits(system, record, target, journal, error, waiting);
    Finished(system, journal);
    if (system.LookAt(target, facts) != Error::None) facts = sys::Facts();
    return Finding::PutBack;
}

}  // namespace

Holds Classify(const std::string& file, const Kept& kept) {
    const std::string& old = kept.old;
    if (file == old) return Holds::Old;
    if (file == kept.written) return Holds::New;
    // What the write leaves before it sets the length: the new text over
    // the old one.
    std::string over = kept.written;
    if (old.size() > over.size()) over.append(old, over.size(), std::string::npos);
    if (file.size() > over.size() || file.size() < std::min(old.size(), kept.written.size())) return Holds::Changed;
    // Each byte as the old text has it, as the write put it, or zero where
    // the file grew (a length can reach the disk before its data): only then
    // did nobody else write into the file.
    for (size_t at = 0; at < file.size(); ++at) {
        const char byte = file[at];
        const bool asOld = at < old.size() ? byte == old[at] : byte == '\0';
        if (!asOld && byte != over[at]) return Holds::Changed;
    }
    return Holds::Torn;
}

bool Record::MayBeWaiting(sys::System& system, const Path& target, const sys::Facts& facts) {
    const FileStamp& stamp = facts.stamp;
    const auto key = std::make_pair(stamp.device, stamp.identity);
    if (stamp.identity != 0) {
        std::lock_guard<SpinLock> lock(guard_);
        auto found = unchanged_.find(key);
        if (found != unchanged_.end() && found->second == stamp) return false;
    }
    const Path path = PathFor(system, target, facts);
    if (path.empty()) return false;
    if (system.Exists(path)) return true;
    // While a file keeps a settled stamp, no write in place has touched it
    // since, and a journal made for it meanwhile (by a writer ended before
    // its first overwrite) would find it holding the old text.
    if (stamp.identity != 0 && system.Now() - stamp.writeTime > system.TimeResolution(target, stamp)) {
        std::lock_guard<SpinLock> lock(guard_);
        unchanged_[key] = stamp;
    }
    return false;
}

void Record::Tell(const JournalNotice& notice) {
    std::lock_guard<SpinLock> lock(guard_);
    for (const JournalNotice& told : told_) {
        if (told.kind == notice.kind && told.file == notice.file && told.journal == notice.journal) return;
    }
    told_.push_back(notice);
    notices_.push_back(notice);
}

std::vector<JournalNotice> Record::TakeNotices() {
    std::lock_guard<SpinLock> lock(guard_);
    std::vector<JournalNotice> taken;
    taken.swap(notices_);
    return taken;
}

void Record::Forget() {
    std::lock_guard<SpinLock> lock(guard_);
    unchanged_.clear();
    notices_.clear();
    told_.clear();
}

Finding Recover(sys::System& system, Record& record, const Path& target, sys::Facts& facts, JournalNotice& waiting) {
    const Path journal = PathFor(system, target, facts);
    if (journal.empty() || !system.Exists(journal)) return Finding::None;
    return Settle(system, record, journal, target, facts, waiting);
}

void LookThrough(sys::System& system, Record& record, uint32_t lockWaitMs) {
    const Path folder = system.JournalFolder();
    std::vector<Path> names;
    if (folder.empty() || system.List(folder, names) != Error::None) return;
    for (const Path& name : names) {
        if (!IsWriteJournal(name)) continue;
        const Path journal = steps::Joined(system, folder, name);
        std::string bytes;
        sys::Facts journalFacts;
        Kept kept;
        JournalNotice waiting;
        const Error error = steps::ReadWhole(system, journal, kLargestJournal, bytes, journalFacts);
        if (error == Error::Missing) continue;
        if (error != Error::None) {
            Waits(system, record, journal, journal, error, waiting);
            continue;
        }
        const Read read = Parse(bytes, kept);
        if (read == Read::Torn) {
            system.Remove(journal);
            continue;
        }
        sys::Facts facts;
        if (read == Read::Foreign || system.LookAt(kept.file.fullPath, facts) != Error::None ||
            facts.kind != sys::Kind::File) {
            // Its file is gone, or no plain file now.
            SetsAside(system, record, kept.file.fullPath.empty() ? journal : kept.file.fullPath, journal, waiting);
            continue;
        }
        // Read again under the file's lock: another planner may have settled
        // it, or begun a new one under its name, since the look above.
        steps::HeldLock lock(system, kept.file.fullPath, lockWaitMs);
        if (lock.Result() != Error::None) continue;  // its file's next read settles it
        if (system.LookAt(kept.file.fullPath, facts) != Error::None) continue;
        // A journal under another name than its file's own (its id changed:
        // the file was replaced) is settled as that file's journal: it is not
        // its file's, so it is set aside.
        Settle(system, record, journal, kept.file.fullPath, facts, waiting);
    }
}

}  // namespace safe_write::journal
