#pragma once
// What becomes of a journal that a write in place left: it is put back only
// where it is this file's (the same full path and the same id) and where the
// file holds, byte for byte, nothing but what the unfinished write could have
// left (the old text, the new text written over it, zeros where it grew). A
// journal whose file another program changed, replaced or removed since is
// set aside and the pilot told; one that cannot be read, checked or put back
// stays where it is, and no save goes over its file until it can be.
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RollbackJournal.h"
#include "SafeWrite.h"

namespace safe_write::journal {

// What a failure of the system's means to the pilot.
Failure FailureOf(Error error);

// What the file holds, held against its journal.
enum class Holds {
    Old,      // the old text: the write changed nothing yet, or was put back
    New,      // the new text: the write was finished on the disk
    Torn,     // a mix of old, new and zeros: the write was cut short
    Changed,  // anything else: another program wrote into it since
};
Holds Classify(const std::string& file, const Kept& kept);

// A lock for a few instructions: MinGW's threads (win32 model) have no
// std::mutex.
class SpinLock {
public:
    void lock() {
        while (held_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { held_.clear(std::memory_order_release); }

private:
    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

// The journal's record for the files of one system: which files were found
// without a journal, and what the pilot must be told, each thing once.
class Record {
public:
    // Whether a journal may be waiting for the file: a quick look, with no
    // lock, and none again while the file keeps the stamp it had when none
    // was found.
    bool MayBeWaiting(sys::System& system, const Path& target, const sys::Facts& facts);
    void Tell(const JournalNotice& notice);
    std::vector<JournalNotice> TakeNotices();
    void Forget();

private:
    SpinLock guard_;
    std::map<std::pair<uint64_t, uint64_t>, FileStamp> unchanged_;
    std::vector<JournalNotice> notices_;
    std::vector<JournalNotice> told_;  // a few at most: a list costs less code than a set
};

enum class Finding {
    None,      // no journal of this file's (any other was dealt with)
    PutBack,   // the old text is back
    SetAside,  // another program changed the file: it is left as it is
    Waiting,   // the journal stays and the file may not be written: `waiting` says why
};

// Settles the journal of the file at `target` (looked at: `facts`, looked at
// again where the file changed). The caller holds the file's lock.
Finding Recover(sys::System& system, Record& record, const Path& target, sys::Facts& facts, JournalNotice& waiting);

// Settles every journal in the journal folder, once at start, each under
// its file's lock (`lockWaitMs`): the folder then holds only journals that
// wait for their files.
void LookThrough(sys::System& system, Record& record, uint32_t lockWaitMs);

}  // namespace safe_write::journal
