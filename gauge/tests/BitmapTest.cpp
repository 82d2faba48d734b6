// The gauge's bitmap files: up to date with their generator, and holding the
// pictures the gauge needs, checked on the bytes as the module embeds them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SwitchPictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector instead of an error, which then fails the
// comparison with the generator's bytes.
Bytes ReadFile(const std::string& name) {
    std::ifstream file(std::string(BITMAP_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The top byte is widened before its shift: as a plain int, a byte of 0x80 or more shifted by 24
// would run into the sign bit.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The palette entry at (x, y), counted from the top row, of a bottom-up 8-bit file.
std::uint8_t EntryAt(const Bytes& b, int x, int y) {
    const int width = static_cast<int>(U32(b, 18)), height = static_cast<int>(U32(b, 22));
    // Rows are padded to a multiple of four bytes: width 79 gives 82 & ~3 = 80, and width 27 gives
    // 28.
    const int stride = (width + 3) & ~3;
    // The last row is stored first, so the top row of the 24-row background starts at 1078 + 80 *
    // 23 = 2918.
    return b[U32(b, 10) + stride * (height - 1 - y) + x];
}

// The colour table entry as 0xRRGGBB.
std::uint32_t Colour(const Bytes& b, int entry) {
    // The table follows the 14-byte file header and the 40-byte info header. Its four-byte entries
    // hold blue, green, red and a spare byte; entry 117 starts at 54 + 468 = 522.
    const std::size_t at = 54 + 4 * entry;
    return std::uint32_t(b[at + 2]) << 16 | b[at + 1] << 8 | b[at];
}

TEST(Bitmaps, CommittedFilesAreTheGeneratorsOutput) {
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print the contents of
    // both vectors.
    for (const auto& bitmap : vandrel_bitmaps::GaugeBitmaps())
        EXPECT_TRUE(ReadFile(bitmap.fileName) == vandrel_bitmaps::EncodeBmp(bitmap.picture))
            << bitmap.fileName << " is stale: build the target regenerate_gauge_bitmaps";
}

TEST(Bitmaps, HeadersDescribeBottomUp8BitPicturesAt11810PixelsPerMetre) {
    struct Case {
        const char* file;
        std::uint32_t width, height, fileSize;
    };
    // The size is headers and colour table, 14 + 40 + 4 * 256 = 1078, plus padded rows: 2998 bytes
    // for the background and 1246 for a lamp.
    for (const Case& c : {Case{"background.bmp", 79, 24, 1078 + 80 * 24}, Case{"lamp_dark.bmp", 27, 6, 1078 + 28 * 6},
                          Case{"lamp_green.bmp", 27, 6, 1078 + 28 * 6}}) {
        const Bytes b = ReadFile(c.file);
        // Must stop the test on a mismatch, since the checks below index fixed offsets up to the
        // end of the colour table and a shorter file would be read past its end.
        ASSERT_EQ(b.size(), c.fileSize) << c.file;
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), c.fileSize) << c.file;
        EXPECT_EQ(U32(b, 10), 1078u) << c.file;  // after the 256-entry colour table
        EXPECT_EQ(U32(b, 14), 40u) << c.file;
        EXPECT_EQ(U32(b, 18), c.width) << c.file;
        EXPECT_EQ(U32(b, 22), c.height) << c.file;  // positive: bottom-up
        EXPECT_EQ(U16(b, 26), 1) << c.file;
        EXPECT_EQ(U16(b, 28), 8) << c.file;
        // Compression 0 means plain, unpacked rows, which EntryAt's arithmetic depends on.
        EXPECT_EQ(U32(b, 30), 0u) << c.file;
        EXPECT_EQ(U32(b, 38), 11810u) << c.file;
        EXPECT_EQ(U32(b, 42), 11810u) << c.file;
        EXPECT_EQ(U32(b, 46), 256u) << c.file;
        EXPECT_EQ(Colour(b, 0), 0x000000u) << c.file;
        EXPECT_EQ(Colour(b, 3), 0x181818u) << c.file;
        EXPECT_EQ(Colour(b, 9), 0x494949u) << c.file;
        EXPECT_EQ(Colour(b, 117), 0x40FF40u) << c.file;
        EXPECT_EQ(Colour(b, 255), 0xFFFFFFu) << c.file;
    }
}

// The dark lamp is entirely entry 0, the black that is left out when an image is drawn
// transparently, so the background's strip shows in its place.
TEST(Bitmaps, LampsAreAllBlackOrAllGreen) {
    for (auto [file, entry] : {std::pair{"lamp_dark.bmp", 0}, {"lamp_green.bmp", 117}}) {
        const Bytes b = ReadFile(file);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 27; ++x) ASSERT_EQ(EntryAt(b, x, y), entry) << file << " " << x << "," << y;
    }
}

TEST(Bitmaps, BackgroundIsBlackOnlyInTheGapAndTheRoundedCorners) {
    const Bytes b = ReadFile("background.bmp");
    int black = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 79; ++x) black += EntryAt(b, x, y) == 0;
    // The gap gives 5 * 24 = 120 pixels, and eight corners of ten pixels give 80.
    EXPECT_EQ(black, 200);
    for (int y = 0; y < 24; ++y)
        for (int x = 37; x <= 41; ++x) ASSERT_EQ(EntryAt(b, x, y), 0) << x << "," << y;
    for (int buttonX : {0, 42})
        for (auto [x, y] : {std::pair{0, 0}, {36, 0}, {0, 23}, {36, 23}}) {
            EXPECT_EQ(EntryAt(b, buttonX + x, y), 0) << "corner " << buttonX + x << "," << y;
            // buttonX + 18 is the middle column, tried at y 0 and y 23 as the loop goes through
            // the corners; the next check uses the corners' x at mid-height for the two sides.
            EXPECT_EQ(EntryAt(b, buttonX + 18, y), 3) << "top and bottom outline";
            EXPECT_EQ(EntryAt(b, buttonX + x, 12), 3) << "side outline";
        }
    EXPECT_EQ(EntryAt(b, 2, 12), 9) << "the outline is two pixels wide";
    // Row 11 lies between the two lines of lettering, which end at row 10 and resume at row 13, so
    // the face is bare here.
    EXPECT_EQ(EntryAt(b, 18, 11), 9) << "face";
}

TEST(Bitmaps, LetteringIsWhiteOnItsRowsAndTheStripIsEntry3) {
    const Bytes b = ReadFile("background.bmp");
    // Lists a row once, at its first white pixel, so the result shows which rows carry lettering
    // and which are blank.
    auto whiteRows = [&](int fromX, int toX) {
        std::vector<int> rows;
        for (int y = 0; y < 24; ++y)
            for (int x = fromX; x <= toX; ++x)
                if (EntryAt(b, x, y) == 255) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    // Rows 11 and 12 are missing from the expected list: they are the blank rows between the
    // words.
    EXPECT_EQ(whiteRows(0, 36), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19}));  // AUTO, START
    EXPECT_EQ(whiteRows(42, 78), (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));                             // FUEL
    for (int y = 13; y <= 18; ++y)
        for (int x = 47; x <= 73; ++x) ASSERT_EQ(EntryAt(b, x, y), 3) << x << "," << y;
    // The four probes sit one pixel outside the strip, one on each side, so a strip grown in any
    // direction fails.
    EXPECT_EQ(EntryAt(b, 46, 15), 9) << "the strip ends at x 47";
    EXPECT_EQ(EntryAt(b, 74, 15), 9) << "the strip ends at x 73";
    EXPECT_EQ(EntryAt(b, 60, 12), 9) << "the strip starts at y 13";
    EXPECT_EQ(EntryAt(b, 60, 19), 9) << "the strip ends at y 18";
}

}  // namespace
