// The one reader of .bmp files: every offset checked against the file's size
// once, so that reading any pixel afterwards stays within the file.
#include "BmpFile.h"
#include "LittleEndian.h"

namespace bmp {

using little_endian::Read16;
using little_endian::Read32;

namespace {

constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40, kLargestSide = 0x10000;

bool KnownDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// The colour of pixel x of a stored row.
std::uint32_t ColourIn(const Bytes& file, const Layout& layout, const std::uint8_t* row, int x) {
    const auto column = static_cast<std::size_t>(x);
    const auto depth = static_cast<std::size_t>(layout.bitsPerPixel);
    if (depth >= 24) {
        // Stored as blue, green, red; at 32 bits the fourth byte is skipped.
        const std::uint8_t* p = row + column * (depth / 8);
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    const std::size_t bit = column * depth;
    // The leftmost pixel sits in a byte's highest bits. At 1 bit per pixel, x = 10 is in byte 1,
    // shifted right by 8 - 1 - 2 = 5.
    const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    // A table may hold fewer colours than the depth can index, and ReadLayout checked only that
    // many entries against the file.
    if (index >= layout.colours) return 0;
    return Read32(&file[layout.table + std::size_t{4} * index]) & 0xFFFFFFu;
}

const std::uint8_t* StoredRow(const Bytes& file, const Layout& layout, int y) {
    // Bottom-up files hold the top row last: with a height of 10, y = 0 is stored row 9.
    const auto stored = static_cast<std::size_t>(layout.topDown ? y : layout.height - 1 - y);
    return file.data() + layout.rows + stored * layout.rowBytes;
}

}  // namespace

// Fills a local Layout and copies it out only on success, so a refused file leaves the caller's
// untouched.
bool ReadLayout(const Bytes& file, Layout& layout) {
    // At least 54 bytes, which covers the fixed-offset reads below and keeps the subtraction of
    // kFileHeader from wrapping.
    if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') return false;
    const std::uint32_t header = Read32(&file[14]);
    const auto width = static_cast<std::int32_t>(Read32(&file[18]));
    const auto height = static_cast<std::int32_t>(Read32(&file[22]));
    const int depth = Read16(&file[28]);
    // The height limits also make negating it below well defined, since the lowest 32-bit value
    // has no positive counterpart.
    if (header < kInfoHeader || header > file.size() - kFileHeader || Read32(&file[30]) != 0 || !KnownDepth(depth) ||
        width <= 0 || width > static_cast<std::int32_t>(kLargestSide) || height == 0 ||
        height < -static_cast<std::int32_t>(kLargestSide) || height > static_cast<std::int32_t>(kLargestSide))
        return false;
    Layout read;
    read.width = width;
    read.height = height < 0 ? -height : height;
    read.bitsPerPixel = depth;
    read.topDown = height < 0;
    read.rows = Read32(&file[10]);
    read.table = kFileHeader + header;
    // A stored count of zero means the full table, such as 256 entries at 8 bits. Above 8 bits the
    // count stays zero.
    if (depth <= 8) read.colours = Read32(&file[46]) ? Read32(&file[46]) : 1u << depth;
    read.rowBytes = (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(depth) + 31) / 32 * 4;
    // In 64 bits: a row of 65536 pixels of 32 bits times 65536 rows passes 32.
    const std::uint64_t rowsEnd =
        std::uint64_t{read.rows} + std::uint64_t{read.rowBytes} * static_cast<std::uint64_t>(read.height);
    // The count is tested first, so four times it cannot wrap in the next test.
    if (read.colours > 256 || read.rows < read.table + 4 * read.colours || rowsEnd > file.size()) return false;
    layout = read;
    return true;
}

// Neither x nor y is checked here: both must lie within the layout that ReadLayout gave for this
// same file.
std::uint32_t ColourAt(const Bytes& file, const Layout& layout, int x, int y) {
    return ColourIn(file, layout, StoredRow(file, layout, y), x);
}

void RowColours(const Bytes& file, const Layout& layout, int y, std::uint32_t* row) {
    const std::uint8_t* stored = StoredRow(file, layout, y);
    for (int x = 0; x < layout.width; ++x) row[x] = ColourIn(file, layout, stored, x);
}

}  // namespace bmp
