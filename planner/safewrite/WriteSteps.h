#pragma once
// The steps that the safe write (SafeWrite.cpp) and its rollback journal
// (RollbackJournal.cpp) are both made of, over the system interface.
#include <string>
#include <string_view>

#include "system/SystemCalls.h"

namespace safe_write::steps {

using sys::Error;
using sys::Handle;
using sys::Path;

using sys::Widened;
// The folder that holds `path`, and a name in a folder, by the system's rules.
inline Path FolderOf(const sys::System& system, const Path& path) {
    return sys::FolderOf(path, system.Names().separator);
}
inline Path Joined(const sys::System& system, const Path& folder, const Path& name) {
    return sys::Joined(folder, system.Names().separator, name);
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
    void Opened(Error error) { open_ = error == Error::None; }
    bool IsOpen() const { return open_; }
    Handle Get() const { return handle_; }
    Error Close() {
        open_ = false;
        return system_.Close(handle_);
    }

private:
    sys::System& system_;
    Handle handle_ = -1;
    bool open_ = false;
};

// The lock that writers of a file take turns by, held for a scope.
class HeldLock {
public:
    HeldLock(sys::System& system, const Path& target, uint32_t waitMs) : system_(system) {
        result_ = system.Lock(target, waitMs, handle_);
    }
    ~HeldLock() {
        if (result_ == Error::None) system_.Unlock(handle_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    Error Result() const { return result_; }

private:
    sys::System& system_;
    Handle handle_ = -1;
    Error result_ = Error::Other;
};

// From the file's start, on through short writes.
Error WriteAll(sys::System& system, Handle file, std::string_view contents);

// `contents` over the file, flushed, and only then the file's length set to
// theirs (a length can reach the disk before the data written ahead of it)
// and flushed again. The length is always set, through the open handle:
// a size looked at before (on Windows, from a folder's listing, which NTFS
// updates lazily) may not be the file's.
Error WriteOver(sys::System& system, Handle file, std::string_view contents);

// The whole plain file of at most `sizeLimit` bytes, with the facts it had
// before the read, so that a change during the read shows as a changed stamp.
// Looked at before it is opened, so that a pipe or device never is.
Error ReadWhole(sys::System& system, const Path& path, uint64_t sizeLimit, std::string& contents, sys::Facts& facts);
// The same for a name already looked at: `facts` as LookAt gave them.
Error ReadLookedAt(sys::System& system, const Path& path, const sys::Facts& facts, uint64_t sizeLimit,
                   std::string& contents);

}  // namespace safe_write::steps
