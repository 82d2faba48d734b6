/*
 * Builds bitmap data by appending little-endian fields to a growing byte vector. File renders the
 * pixel rows first, because their size goes into both headers, then appends the file header, the
 * information header, the colour table and the rows in that order. Pixels are fetched through a
 * callback that counts y from the top, while the rows are stored from the bottom up.
 */
#include "BmpFile.h"

#include "LittleEndian.h"

namespace bmp {

using little_endian::Put16;
using little_endian::Put32;

void PutInfoHeader(Bytes& out, const InfoHeader& header) {
    Put32(out, 40);  // the header's own size
    Put32(out, static_cast<std::uint32_t>(header.width));
    Put32(out, static_cast<std::uint32_t>(header.height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(header.bitsPerPixel));
    Put32(out, 0);  // uncompressed
    Put32(out, header.imageSize);
    Put32(out, header.pixelsPerMetre);
    Put32(out, header.pixelsPerMetre);
    Put32(out, header.coloursUsed);
    Put32(out, header.coloursImportant);
}

void PutColourTable(Bytes& out, const std::vector<std::uint32_t>& palette, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t colour = i < palette.size() ? palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>(colour & 0xFF));
        out.push_back(static_cast<std::uint8_t>((colour >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((colour >> 16) & 0xFF));
        out.push_back(0);
    }
}

Bytes PixelRows(int width, int height, int bitsPerPixel, const PixelAt& pixel) {
    // Bits are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes, the last of them zero padding.
    const std::size_t stride = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
    Bytes out;
    out.reserve(stride * static_cast<std::size_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = pixel(x, y);
            const auto at = static_cast<std::size_t>(x);
            if (bitsPerPixel == 24) {
                row[at * 3] = static_cast<std::uint8_t>(value & 0xFF);
                row[at * 3 + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
                row[at * 3 + 2] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
            } else if (bitsPerPixel == 8) {
                row[at] = static_cast<std::uint8_t>(value);
            } else {
                const auto nibble = static_cast<std::uint8_t>(value & 15);
                // Two pixels share a byte, the even one in the high half: values 3 and 10 give
                // 0x3A. The OR keeps the half already written.
                row[at / 2] = static_cast<std::uint8_t>(row[at / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes File(InfoHeader header, const std::vector<std::uint32_t>& palette, const PixelAt& pixel) {
    const Bytes rows = PixelRows(header.width, header.height, header.bitsPerPixel, pixel);
    const std::uint32_t tableEntries = header.bitsPerPixel <= 8 ? 1u << header.bitsPerPixel : 0;
    // Where the rows start: at 4 bits the table has 16 entries, so 14 + 40 + 64 = 118; at 24 bits
    // there is no table and it is 54.
    const std::uint32_t offset = 14 + 40 + 4 * tableEntries;
    header.imageSize = static_cast<std::uint32_t>(rows.size());
    Bytes out{'B', 'M'};
    Put32(out, offset + header.imageSize);
    Put32(out, 0);  // reserved
    Put32(out, offset);
    PutInfoHeader(out, header);
    PutColourTable(out, palette, tableEntries);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

}  // namespace bmp
