#include "WriteSteps.h"

#include <algorithm>
#include <climits>

namespace safe_write::steps {

using sys::Kind;

Error WriteAll(sys::System& system, Handle file, std::string_view contents) {
    for (uint64_t offset = 0; !contents.empty();) {
        size_t written = 0;
        Error error =
            system.Write(file, offset, contents.data(), std::min<size_t>(contents.size(), 16u << 20), written);
        if (error != Error::None) return error;
        if (written == 0) return Error::Other;
        contents.remove_prefix(written);
        offset += written;
    }
    return Error::None;
}

Error WriteOver(sys::System& system, Handle file, std::string_view contents) {
    Error error = WriteAll(system, file, contents);
    if (error == Error::None) error = system.Flush(file);
    if (error == Error::None) error = system.SetLength(file, contents.size());
    if (error == Error::None) error = system.Flush(file);
    return error;
}

Error ReadLookedAt(sys::System& system, const Path& path, const sys::Facts& facts, uint64_t sizeLimit,
                   std::string& contents) {
    contents.clear();
    if (facts.kind == Kind::Missing) return Error::Missing;
    if (facts.kind != Kind::File) return Error::NotAFile;
    // Kept far below the largest size_t, so that no size below can wrap.
    sizeLimit = std::min<uint64_t>(sizeLimit, SIZE_MAX / 4);
    if (facts.stamp.size > sizeLimit) return Error::TooLarge;

    OpenFile file(system);
    Error error;
    file.Opened(error = system.OpenToRead(path, file.Slot()));
    if (error != Error::None) return error;
    // One byte more than the size, so that the loop sees the end at once.
    contents.resize(static_cast<size_t>(facts.stamp.size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > sizeLimit) return Error::TooLarge;  // grew past the limit meanwhile
            contents.resize(static_cast<size_t>(std::min<uint64_t>(sizeLimit + 1, uint64_t{filled} * 2)));
        }
        size_t got = 0;
        error = system.Read(file.Get(), &contents[filled], std::min<size_t>(contents.size() - filled, 1u << 20), got);
        if (error != Error::None) return error;
        if (got == 0) break;
        filled += got;
    }
    contents.resize(filled);
    return Error::None;
}

Error ReadWhole(sys::System& system, const Path& path, uint64_t sizeLimit, std::string& contents, sys::Facts& facts) {
    contents.clear();
    Error error = system.LookAt(path, facts);
    if (error != Error::None) return error;
    return ReadLookedAt(system, path, facts, sizeLimit, contents);
}

}  // namespace safe_write::steps
