#include "Image.h"

#include <fstream>

#include "BmpFile.h"
#include "HostError.h"
#include "LittleEndian.h"

namespace gaugehost {
namespace {

using little_endian::Read16;
using little_endian::Read32;

}  // namespace

Image DecodeDib(const std::uint8_t* data, std::size_t size) {
    if (size < 40 || Read32(data) < 40) throw HostError("bitmap has no information header");
    const std::uint32_t headerSize = Read32(data);
    const auto width = static_cast<std::int32_t>(Read32(data + 4));
    const auto storedHeight = static_cast<std::int32_t>(Read32(data + 8));
    const unsigned bits = Read16(data + 14);
    const std::uint32_t compression = Read32(data + 16);
    const std::uint32_t coloursUsed = Read32(data + 32);
    if (compression != 0 || (bits != 8 && bits != 24))
        throw HostError("bitmap of " + std::to_string(bits) + " bits per pixel, compression " +
                        std::to_string(compression) + ": only uncompressed 8- and 24-bit pictures are supported");
    if (width <= 0 || storedHeight == 0 || width > 4096 || storedHeight > 4096 || storedHeight < -4096)
        throw HostError("bitmap of " + std::to_string(width) + " x " + std::to_string(storedHeight) + " pixels");

    const bool bottomUp = storedHeight > 0;
    const int height = bottomUp ? storedHeight : -storedHeight;
    const std::size_t tableEntries = bits == 8 ? (coloursUsed ? coloursUsed : 256) : 0;
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) & ~std::size_t(3);
    if (tableEntries > 256)
        throw HostError("bitmap with a colour table of " + std::to_string(tableEntries) + " entries");
    // Summed in 64 bits: in the 32-bit host a header size near 4 GiB would wrap
    // around and pass.
    const std::uint64_t dataEnd = std::uint64_t{headerSize} + 4 * tableEntries + std::uint64_t{stride} * height;
    if (dataEnd > size) throw HostError("bitmap data is cut short");
    const std::size_t pixelOffset = headerSize + 4 * tableEntries;

    Image image(width, height, kBlack);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = data + pixelOffset + stride * (bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            if (bits == 8 && row[x] >= tableEntries) throw HostError("bitmap pixel outside its colour table");
            const std::uint8_t* bgr =
                bits == 8 ? data + headerSize + 4 * std::size_t(row[x]) : row + 3 * static_cast<std::size_t>(x);
            image.Set(x, y, Rgb(bgr[2]) << 16 | Rgb(bgr[1]) << 8 | bgr[0]);
        }
    }
    return image;
}

void DrawImage(Image& target, const Image& source, int x, int y, bool blackIsTransparent) {
    for (int sy = 0; sy < source.height; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.height) continue;
        for (int sx = 0; sx < source.width; ++sx) {
            const int tx = x + sx;
            const Rgb colour = source.At(sx, sy);
            if (tx < 0 || tx >= target.width || (blackIsTransparent && colour == kBlack)) continue;
            target.Set(tx, ty, colour);
        }
    }
}

void WriteBmp(const std::string& path, const Image& image, int scale) {
    bmp::InfoHeader header;
    header.width = image.width * scale;
    header.height = image.height * scale;
    const bmp::Bytes out = bmp::File(header, {}, [&](int x, int y) { return image.At(x / scale, y / scale); });
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) throw HostError("cannot write " + path);
}

}  // namespace gaugehost
