#pragma once
#include <cstdint>

namespace safe_write {

// What tells one version of a file from another without reading it: a write by
// anyone changes the write time or the size, and a replacement changes the
// identity (the device and inode; on Windows the volume serial and file
// index). A write within the file system's time resolution of the last may
// keep both size and write time: see StampIsSettled.
struct FileStamp {
    uint64_t device = 0;
    uint64_t identity = 0;
    uint64_t size = 0;
    int64_t writeTime = 0;

    bool operator==(const FileStamp& other) const {
        return device == other.device && identity == other.identity && size == other.size &&
               writeTime == other.writeTime;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

}  // namespace safe_write
