#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/FileStamp.h"

// Whole-file access for small settings files that must never be lost, left
// half written or undone by another writer. Paths are Windows style
// (".\Aircraft.cfg") in the system's 8-bit code page; other systems see the
// backslashes as '/'.
namespace safe_write {

// InUse: another program holds the file without letting it be read, for now.
// Waiting: an unfinished write's journal waits to be put back into the file,
// which cannot be done now (TakeJournalNotices says why).
enum class Status { Ok, Missing, InUse, Waiting, Failed };

// Why a write failed, as far as the user can do something about it.
enum class Failure {
    None,          // written
    InUse,         // another program holds the file (or our lock) and does not let go
    MayNotChange,  // the file is write-protected, or the folder refuses a new file
    PathTooLong,   // the system refused the path's length
    DiskFull,      // no room left on the disk for the new contents
    TooLarge,      // the file, or its new contents, passes the size limit
    NotOnDisk,     // the new contents are in the file's place, but could not be put on the disk
    Waiting,       // an unfinished write's journal waits to be put back first, which cannot be done now
    NoJournal,     // the folder that keeps the journal of a write in place could not be made
    Other,         // no plain file, a missing folder, a disk error...
};

// Our temporary files are named after the file they stand beside, with these
// around a unique tag ("Aircraft.cfg.lastora-1a2b3c4d.tmp"; a leading dot
// hides them on POSIX), so that a leftover of an interrupted save is known as
// ours and removed by the next.
inline constexpr std::string_view kTempInfix = ".lastora-";
inline constexpr std::string_view kTempEnding = ".tmp";

// The file's stamp as it is now. Missing means there is no such file (or
// folder); Failed that it exists but cannot be looked at or is no plain file.
Status StampOf(const std::string& path, FileStamp& stamp);

// Whether a stamp taken before the contents were read can vouch for them from
// now on: not while its write time lies within the file system's time
// resolution of now, since a change within that tick could keep the same
// stamp (git's racy rule). Asked right after the read.
bool StampIsSettled(const std::string& path, const FileStamp& stamp);

// Reads the whole file into `contents`, with the stamp it had before the read
// (so that a change during the read shows as a changed stamp later). A file
// that a write in place left unfinished is put back first. Failed
// for anything but a plain file of at most `sizeLimit` bytes that reads
// without error; a pipe or device is never opened for reading, so nothing
// blocks. Status::Waiting where a journal waits to be put back into the
// file first and that cannot be done now: `waiting`, where given, says why.
struct JournalNotice;
Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp,
               JournalNotice* waiting = nullptr);

struct Update {
    // The largest file read or written.
    uint64_t sizeLimit = 0;
    // When set, the file's contents before the change are kept in a file of
    // the file's name with this appended, beside it, where the folder lets us
    // add a file; once made, that copy is never written again.
    std::string originalCopySuffix;
    // When set, a file of the file's name with this appended, beside it, is
    // removed after the write where it holds exactly the new contents: a copy
    // kept before a change that has now been undone. Beside the file itself,
    // as the copy was made, where the name given is a symbolic link.
    std::string sameCopySuffixToDrop;
    // Makes the new contents from the current ones ("" when the file is
    // missing); false gives up the write, leaving everything as it was.
    std::function<bool(const std::string& current, std::string& updated)> change;
};

// Changes the file's contents, or creates the file, in one step. Writers take
// turns: a lock that every writer through here honours, across processes, and
// that ends with its process, is held while the file is read as it is now,
// changed and written. The new contents go to a temporary file beside the
// file, flushed to disk, which one rename then puts in the file's place, so
// that a reader, a crash or a power cut finds the old or the new contents
// under the file's name, never less. Where no file may be added to the folder
// or another program holds the file open without letting it be replaced, the
// new contents are written into the file itself, as the Windows profile
// functions always do, but with a rollback journal: the old contents are
// kept on the disk in the user's journal folder first, and whatever ends
// the write before it is whole on the disk (a crash, a power cut, a failing
// disk), the next read or write of the file puts them back. A temporary
// file that an earlier, interrupted write left behind is removed. The file
// keeps its permissions (and on Windows its attributes and creation time); a
// symbolic link is written through to its target. Fails, leaving everything
// as it was, for a file that may not be written (write-protected or not the
// user's to write), that is no plain file or larger than the limit, a missing
// folder, or a folder that refuses a new file (unless it may be written in
// place). `written` receives the new file's stamp.
Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written);

// What a failed write tells beyond its Failure.
struct WriteDetails {
    // On Failure::DiskFull: how many more bytes the disk must have free for
    // the write to go through (at least one), and, where that disk is not
    // the file's own, a folder on it.
    uint64_t roomNeeded = 0;
    std::string fullDisk;
    // On Failure::NoJournal: the journal folder; on Failure::Waiting, the
    // journal that waits, and the reason it cannot be put back.
    std::string journal;
    Failure cause = Failure::None;
    // A write in place failed and its old contents could not be put back at
    // once: they stay in the journal, and the next start puts them back.
    bool putBackLater = false;
    // The rename happened, but the new name could not be put on the disk.
    bool notOnDisk = false;
};
Failure UpdateFile(const std::string& path, const Update& update, FileStamp& written, WriteDetails& details);

// What the pilot must hear of a journal that a write in place left, once.
struct JournalNotice {
    enum class Kind {
        // Another program changed, replaced or removed the file after a write
        // in place was cut short: the file is left as it is, and its text
        // from before that write is kept in `journal`.
        SetAside,
        // A journal that cannot be read, checked or put back now (`cause`):
        // it stays, and nothing is written over the file until it can be.
        Waiting,
    };
    Kind kind = Kind::SetAside;
    std::string file;
    std::string journal;
    Failure cause = Failure::None;
};

// Settles every journal that writes in place left (of any file), once at
// start: put back where its file holds only what its write could have left,
// set aside where another program changed the file since.
void LookThroughJournals();
// What the journals found since the last call that the pilot has not heard.
std::vector<JournalNotice> TakeJournalNotices();

// How long a write waits before it gives up or writes in place. Tests shorten
// them; the program keeps the defaults.
struct Timings {
    // Another writer holds the lock for milliseconds; waiting this long means
    // it hangs, and the write fails rather than the planner.
    uint32_t lockWaitMs = 10000;
    // A reader that holds the file open without letting it be replaced (the
    // simulator, an editor, most C runtimes' fopen on Windows) usually lets go
    // within moments: the rename is retried this often before the write goes
    // into the file in place.
    uint32_t replaceAttempts = 8;
    uint32_t retryDelayMs = 50;
};
const Timings& CurrentTimings();
void SetTimings(const Timings& changed);

namespace sys {
class System;
// The system the safe write uses: the real one unless a test put another
// (nullptr: the real one again). What the journal found is forgotten.
System& Current();
void Use(System* system);
}  // namespace sys

}  // namespace safe_write
