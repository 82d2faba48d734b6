#include "PackedPicture.h"

#include <zlib.h>

#include <utility>

namespace {

std::optional<std::vector<std::uint8_t>> Inflate(const void* packed, std::size_t size) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(packed));
    stream.avail_in = static_cast<uInt>(size);
    std::vector<std::uint8_t> out;
    int result = Z_OK;
    while (result == Z_OK) {
        const std::size_t done = out.size();
        out.resize(done + size_t{64} * 1024);
        stream.next_out = out.data() + done;
        stream.avail_out = static_cast<uInt>(out.size() - done);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    // A stream cut short ends in Z_BUF_ERROR: no input left and no end seen.
    if (result != Z_STREAM_END || stream.avail_in != 0) return std::nullopt;
    return out;
}

}  // namespace

std::optional<UnpackedBitmap> UnpackBitmap(const void* packed, std::size_t size) {
    std::optional<std::vector<std::uint8_t>> file = Inflate(packed, size);
    UnpackedBitmap bitmap;
    if (!file || !bmp::ReadLayout(*file, bitmap.layout)) return std::nullopt;
    bitmap.file = std::move(*file);
    return bitmap;
}
