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

Bytes read_file(const std::string& name) {
    std::ifstream file(std::string(BITMAP_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::uint32_t u32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The palette entry at (x, y), counted from the top row, of a bottom-up 8-bit file.
std::uint8_t entry_at(const Bytes& b, int x, int y) {
    const int width = static_cast<int>(u32(b, 18)), height = static_cast<int>(u32(b, 22));
    const int stride = (width + 3) & ~3;
    return b[u32(b, 10) + stride * (height - 1 - y) + x];
}

// The colour table entry as 0xRRGGBB.
std::uint32_t colour(const Bytes& b, int entry) {
    const std::size_t at = 54 + 4 * entry;
    return std::uint32_t(b[at + 2]) << 16 | b[at + 1] << 8 | b[at];
}

TEST(Bitmaps, CommittedFilesAreTheGeneratorsOutput) {
    for (const auto& bitmap : vandrel_bitmaps::gauge_bitmaps())
        EXPECT_TRUE(read_file(bitmap.file_name) == vandrel_bitmaps::encode_bmp(bitmap.picture))
            << bitmap.file_name << " is stale: build the target regenerate_gauge_bitmaps";
}

TEST(Bitmaps, HeadersDescribeBottomUp8BitPicturesAt11810PixelsPerMetre) {
    struct Case {
        const char* file;
        std::uint32_t width, height, file_size;
    };
    for (const Case& c : {Case{"background.bmp", 79, 24, 1078 + 80 * 24}, Case{"lamp_dark.bmp", 27, 6, 1078 + 28 * 6},
                          Case{"lamp_green.bmp", 27, 6, 1078 + 28 * 6}}) {
        const Bytes b = read_file(c.file);
        ASSERT_EQ(b.size(), c.file_size) << c.file;
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(u32(b, 2), c.file_size) << c.file;
        EXPECT_EQ(u32(b, 10), 1078u) << c.file;  // after the 256-entry colour table
        EXPECT_EQ(u32(b, 14), 40u) << c.file;
        EXPECT_EQ(u32(b, 18), c.width) << c.file;
        EXPECT_EQ(u32(b, 22), c.height) << c.file;  // positive: bottom-up
        EXPECT_EQ(u16(b, 26), 1) << c.file;
        EXPECT_EQ(u16(b, 28), 8) << c.file;
        EXPECT_EQ(u32(b, 30), 0u) << c.file;
        EXPECT_EQ(u32(b, 38), 11810u) << c.file;
        EXPECT_EQ(u32(b, 42), 11810u) << c.file;
        EXPECT_EQ(u32(b, 46), 256u) << c.file;
        EXPECT_EQ(colour(b, 0), 0x000000u) << c.file;
        EXPECT_EQ(colour(b, 3), 0x181818u) << c.file;
        EXPECT_EQ(colour(b, 9), 0x494949u) << c.file;
        EXPECT_EQ(colour(b, 117), 0x40FF40u) << c.file;
        EXPECT_EQ(colour(b, 255), 0xFFFFFFu) << c.file;
    }
}

TEST(Bitmaps, LampsAreAllBlackOrAllGreen) {
    for (auto [file, entry] : {std::pair{"lamp_dark.bmp", 0}, {"lamp_green.bmp", 117}}) {
        const Bytes b = read_file(file);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 27; ++x) ASSERT_EQ(entry_at(b, x, y), entry) << file << " " << x << "," << y;
    }
}

TEST(Bitmaps, BackgroundIsBlackOnlyInTheGapAndTheRoundedCorners) {
    const Bytes b = read_file("background.bmp");
    int black = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 79; ++x) black += entry_at(b, x, y) == 0;
    EXPECT_EQ(black, 200);
    for (int y = 0; y < 24; ++y)
        for (int x = 37; x <= 41; ++x) ASSERT_EQ(entry_at(b, x, y), 0) << x << "," << y;
    for (int button_x : {0, 42})
        for (auto [x, y] : {std::pair{0, 0}, {36, 0}, {0, 23}, {36, 23}}) {
            EXPECT_EQ(entry_at(b, button_x + x, y), 0) << "corner " << button_x + x << "," << y;
            EXPECT_EQ(entry_at(b, button_x + 18, y), 3) << "top and bottom outline";
            EXPECT_EQ(entry_at(b, button_x + x, 12), 3) << "side outline";
        }
    EXPECT_EQ(entry_at(b, 2, 12), 9) << "the outline is two pixels wide";
    EXPECT_EQ(entry_at(b, 18, 11), 9) << "face";
}

TEST(Bitmaps, LetteringIsWhiteOnItsRowsAndTheStripIsEntry3) {
    const Bytes b = read_file("background.bmp");
    auto white_rows = [&](int from_x, int to_x) {
        std::vector<int> rows;
        for (int y = 0; y < 24; ++y)
            for (int x = from_x; x <= to_x; ++x)
                if (entry_at(b, x, y) == 255) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    EXPECT_EQ(white_rows(0, 36), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19}));  // AUTO, START
    EXPECT_EQ(white_rows(42, 78), (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));                             // FUEL
    for (int y = 13; y <= 18; ++y)
        for (int x = 47; x <= 73; ++x) ASSERT_EQ(entry_at(b, x, y), 3) << x << "," << y;
    EXPECT_EQ(entry_at(b, 46, 15), 9) << "the strip ends at x 47";
    EXPECT_EQ(entry_at(b, 74, 15), 9) << "the strip ends at x 73";
    EXPECT_EQ(entry_at(b, 60, 12), 9) << "the strip starts at y 13";
    EXPECT_EQ(entry_at(b, 60, 19), 9) << "the strip ends at y 18";
}

}  // namespace
