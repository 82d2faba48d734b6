#pragma once
// Windows bitmap files: the information header, the colour table and the
// pixel rows (bottom-up, each padded to four bytes), and whole .bmp files
// made of them. Icon files reuse the parts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace bmp {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t k72DotsPerInch = 2835;  // in pixels per metre

struct InfoHeader {
    int width = 0;
    int height = 0;         // positive: rows bottom-up
    int bitsPerPixel = 24;  // 4, 8 or 24
    std::uint32_t imageSize = 0;
    std::uint32_t pixelsPerMetre = k72DotsPerInch;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;
};

// A pixel of the picture, top row first: a colour table entry at 4 and 8
// bits per pixel, 0xRRGGBB at 24.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

void PutInfoHeader(Bytes& out, const InfoHeader& header);
// `entries` entries of blue, green, red and a zero byte; colours beyond the
// palette's end are black. Palette colours are 0xRRGGBB.
void PutColourTable(Bytes& out, const std::vector<std::uint32_t>& palette, std::size_t entries);
Bytes PixelRows(int width, int height, int bitsPerPixel, const PixelAt& pixel);

// A whole .bmp file. The header's image size is filled in; a picture of 8 bits
// or fewer per pixel gets a colour table of all its 2^bits entries.
Bytes File(InfoHeader header, const std::vector<std::uint32_t>& palette, const PixelAt& pixel);

// The one reader of .bmp files: where a file's parts lie, checked against
// its size, so that reading any pixel of it stays within it.
struct Layout {
    int width = 0;
    int height = 0;  // positive, whichever way up the rows are stored
    int bitsPerPixel = 0;
    bool topDown = false;
    std::uint32_t rows = 0;      // where the pixel rows start
    std::uint32_t table = 0;     // where the colour table starts
    std::uint32_t colours = 0;   // its entries (8 bits per pixel or fewer)
    std::uint32_t rowBytes = 0;  // a stored row, padded to four bytes
    std::uint32_t RowsSize() const { return rowBytes * static_cast<std::uint32_t>(height); }
};
// False unless `file` is an uncompressed .bmp of 1, 4, 8, 24 or 32 bits per
// pixel, at most 65536 pixels each way, with an information header of 40
// bytes or more, at most 256 colours, and its colour table and rows within it.
bool ReadLayout(const Bytes& file, Layout& layout);
// The colour of pixel (x, y) of such a file, y from the top, as 0xRRGGBB; a
// colour index past the table's end reads black.
std::uint32_t ColourAt(const Bytes& file, const Layout& layout, int x, int y);
// Row y (from the top) of such a file into `row`, which holds its width.
void RowColours(const Bytes& file, const Layout& layout, int y, std::uint32_t* row);

}  // namespace bmp
