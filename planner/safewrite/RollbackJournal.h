#pragma once
// The rollback journal of a write in place: before the first byte of a file
// is overwritten, its old text and the new one, with the file's full path and
// id, are kept in a journal of their own in the user's journal folder, on the
// disk; once the new text is on the disk, the journal is emptied on the disk,
// then removed. A kill, a power cut or a failed write between the two leaves
// the journal, and the next look at the file (JournalRecovery.h) puts the old
// text back where the file holds nothing but what this write could have left.
// An empty or torn journal (one whose check sum does not hold) was never
// finished, so its file was never overwritten.
#include <cstdint>
#include <string>
#include <string_view>

#include "WriteSteps.h"

namespace safe_write::journal {

using sys::Error;
using sys::Path;

// The journal of the file at `target` whose facts are `facts`: named after
// its id, which every name of the file shares, or after its full path where
// the system gives no id. "" where the system has no journal folder, or
// where a file without an id has no full path either.
Path PathFor(sys::System& system, const Path& target, const sys::Facts& facts);

// What a journal holds.
struct Kept {
    sys::FileIdentity file;
    std::string old;
    std::string written;  // the new text
};

enum class Read {
    Whole,   // `kept` holds it
    Torn,    // empty or torn: never finished, so its file was never overwritten
    Foreign  // a journal this planner cannot check (another version's)
};
Read Parse(const std::string& bytes, Kept& kept);

// A journal being kept for one write in place.
class Entry {
public:
    explicit Entry(sys::System& system) : system_(system), file_(system) {}
    // Keeps `kept` in the journal at `path`, on the disk, its name included.
    // Error::Exists where a journal is there already: it was not read, and is
    // never replaced unread.
    Error Begin(const Path& path, const Kept& kept);
    // The write is on the disk (or undone): the journal is emptied on the
    // disk, then removed.
    Error End();
    // The size Begin writes for `kept`.
    static uint64_t SizeFor(const Kept& kept);

private:
    sys::System& system_;
    steps::OpenFile file_;
    Path path_;
};

// Empties the journal at `path` on the disk through `file`, open on it, then
// removes it: an empty journal is never put back, whether or not the
// removal reaches the disk.
Error Emptied(sys::System& system, steps::OpenFile& file, const Path& path);

// Moves the journal at `path` aside, beside it, under a name that says when
// ("<name>.set-aside-20261218-115300.journal"), never over another file; the
// name it now has in `aside`.
Error SetAside(sys::System& system, const Path& path, Path& aside);
// Whether a name in the journal folder is a journal of a write, as PathFor
// names them, rather than one that SetAside gave or any other file.
bool IsWriteJournal(const Path& name);

}  // namespace safe_write::journal
