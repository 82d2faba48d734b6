#pragma once
// The steps that the safe write (AtomicFile.cpp) and its rollback journal
// (RollbackJournal.cpp) are both made of, over the system interface.
#include <string>
#include <string_view>

#include "AtomicFileSystem.h"

namespace atomic_file::steps {

using sys::Error;
using sys::Handle;
using sys::Path;

Path Widened(std::string_view ascii);
// The folder that holds `path` ("." for a bare name), and a name in a folder.
Path FolderOf(const sys::System& system, const Path& path);
Path Joined(const sys::System& system, const Path& folder, const Path& name);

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

// From the file's start, on through short writes.
Error WriteAll(sys::System& system, Handle file, std::string_view contents);

// `contents` over a file that holds `length` bytes, then flushed; a longer
// file's end is cut only once the contents are on the disk (a length can
// reach the disk before the data written ahead of it), and flushed again.
Error WriteOver(sys::System& system, Handle file, uint64_t length, std::string_view contents);

// The whole plain file of at most `sizeLimit` bytes, with the facts it had
// before the read, so that a change during the read shows as a changed stamp.
// Looked at before it is opened, so that a pipe or device never is.
Error ReadWhole(sys::System& system, const Path& path, uint64_t sizeLimit, std::string& contents, sys::Facts& facts);
// The same for a name already looked at: `facts` as LookAt gave them.
Error ReadLookedAt(sys::System& system, const Path& path, const sys::Facts& facts, uint64_t sizeLimit,
                   std::string& contents);

}  // namespace atomic_file::steps
