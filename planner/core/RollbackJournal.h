#pragma once
// The rollback journal of a write in place: before the first byte of a file
// is overwritten, its old contents (with its identity, path and length) are
// kept in a journal of their own in the user's journal folder, on the disk;
// once the new contents are on the disk, the journal is emptied on the disk,
// then removed. A kill, a power cut or a failed write between the two leaves
// the journal, and the next read or write of the file puts the old contents
// back first. An empty or torn journal (one whose check sum does not hold)
// was never finished, so its file was never overwritten: it is removed.
#include <string>
#include <string_view>

#include "AtomicFileSteps.h"

namespace atomic_file::journal {

using sys::Error;
using sys::Path;

// The journal of the file at `target` whose facts are `facts`: named after
// its identity, which every name of the file shares, or after its path where
// the system gives no identity. "" where the system has no journal folder.
Path PathFor(sys::System& system, const Path& target, const sys::Facts& facts);

// A journal being kept for one write in place.
class Entry {
public:
    explicit Entry(sys::System& system) : system_(system), file_(system) {}
    // Keeps `old`, the contents of the file at `target`, in the journal at
    // `path`, on the disk, its name included.
    Error Begin(const Path& path, const Path& target, const sys::Facts& facts, std::string_view old);
    // The write is on the disk (or undone): the journal is emptied on the
    // disk, then removed.
    Error End();
    // The size Begin writes for `old` at `target`.
    static uint64_t SizeFor(const Path& target, std::string_view old);

private:
    sys::System& system_;
    steps::OpenFile file_;
    Path path_;
};

enum class Recovery {
    None,     // no journal, or one never finished: the file is as its last write left it
    PutBack,  // the old contents were put back
    Pending,  // a journal is there, but the file could not be written: `old` holds what it should
};

// Looks for the journal of the file at `target` (looked at: `facts`) and, if
// a finished one is there, puts its old contents back. The caller holds the
// file's lock; `facts` are looked at again where the file changed.
Recovery Recover(sys::System& system, const Path& target, sys::Facts& facts, std::string& old);

// Whether a journal may be waiting for the file: a quick look, with no lock.
bool MayBeWaiting(sys::System& system, const Path& target, const sys::Facts& facts);

}  // namespace atomic_file::journal
