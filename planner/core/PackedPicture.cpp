#include "PackedPicture.h"

#include <zlib.h>

#include <cstdlib>
#include <utility>

#include "LittleEndian.h"

namespace {

std::uint32_t Le16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return little_endian::Read16(&d[at]);
}
std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return little_endian::Read32(&d[at]);
}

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
    constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;
    if (!file || file->size() < kFileHeader + kInfoHeader || (*file)[0] != 'B' || (*file)[1] != 'M')
        return std::nullopt;
    const std::vector<std::uint8_t>& d = *file;
    const std::int32_t width = static_cast<std::int32_t>(Le32(d, 18));
    const std::int32_t height = static_cast<std::int32_t>(Le32(d, 22));
    const std::uint32_t bitsPerPixel = Le16(d, 28);
    const bool knownDepth =
        bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (Le32(d, 14) < kInfoHeader || Le32(d, 14) > d.size() || Le32(d, 30) != 0 || !knownDepth || width <= 0 ||
        width > 0x10000 || height == 0 || height < -0x10000 || height > 0x10000)
        return std::nullopt;
    std::size_t colours = 0;
    if (bitsPerPixel <= 8) colours = Le32(d, 46) ? Le32(d, 46) : std::size_t{1} << bitsPerPixel;
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    UnpackedBitmap bitmap;
    bitmap.info = kFileHeader;
    bitmap.bits = Le32(d, 10);
    bitmap.bitsSize = stride * static_cast<std::size_t>(std::abs(height));
    if (colours > 256 || bitmap.bits < kFileHeader + Le32(d, 14) + 4 * colours || bitmap.bits > d.size() ||
        d.size() - bitmap.bits < bitmap.bitsSize)
        return std::nullopt;
    bitmap.file = std::move(*file);
    return bitmap;
}
