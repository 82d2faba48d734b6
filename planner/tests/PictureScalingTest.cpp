// The pictures at other screens: decoding the kept bitmaps, the smooth
// resampling with its see-through holes, and which drawn set a screen takes.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "BmpFile.h"
#include "PictureScaling.h"
#include "core/PackedPicture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

UnpackedBitmap Unpacked(const Bytes& file) {
    uLongf size = compressBound(static_cast<uLong>(file.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, file.data(), static_cast<uLong>(file.size())), Z_OK);
    return UnpackBitmap(packed.data(), size).value_or(UnpackedBitmap{});
}

Pixels Make(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
    Pixels p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.rgb.push_back(colour(x, y));
    return p;
}

std::uint32_t At(const Pixels& p, int x, int y) {
    return p.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
}

TEST(PictureScalingTest, DecodesEveryKeptDepthTopRowFirst) {
    const std::vector<std::uint32_t> palette{0x000000, 0xC0C0C0, 0xFF0000, 0x123456};
    for (int depth : {4, 8, 24}) {
        SCOPED_TRACE(depth);
        bmp::InfoHeader header;
        header.width = 7;  // rows padded to whole words
        header.height = 3;
        header.bitsPerPixel = depth;
        auto index = [](int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % 4); };
        const Bytes file = bmp::File(header, depth == 24 ? std::vector<std::uint32_t>{} : palette,
                                     [&](int x, int y) { return depth == 24 ? palette[index(x, y)] : index(x, y); });
        const UnpackedBitmap unpacked = Unpacked(file);
        const Pixels pixels = DecodeBitmap(unpacked.file, unpacked.layout);
        ASSERT_EQ(pixels.width, 7);
        ASSERT_EQ(pixels.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(At(pixels, x, y), palette[index(x, y)]) << x << "," << y;
    }
}

// The reader takes what other writers make too: rows stored top down, 1 and
// 32 bits per pixel; an index past a short colour table reads black.
TEST(PictureScalingTest, DecodesTopDownRowsAndEveryDepthItTakes) {
    struct Case {
        int depth;
        bool topDown;
        std::uint32_t colours;  // in the table; 0: all
    };
    for (const Case& c : {Case{1, true, 0}, Case{32, true, 0}, Case{24, false, 0}, Case{4, false, 2}}) {
        SCOPED_TRACE(c.depth);
        const int width = 5, height = 2;
        const std::uint32_t table = c.depth <= 8 ? (c.colours ? c.colours : 1u << c.depth) : 0;
        const std::uint32_t rowBytes = (width * static_cast<std::uint32_t>(c.depth) + 31) / 32 * 4;
        Bytes file{'B', 'M'};
        const std::uint32_t rows = 14 + 40 + 4 * table;
        const auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        put32(rows + rowBytes * height), put32(0), put32(rows), put32(40), put32(width);
        put32(static_cast<std::uint32_t>(c.topDown ? -height : height));
        file.push_back(1), file.push_back(0), file.push_back(static_cast<std::uint8_t>(c.depth)), file.push_back(0);
        put32(0), put32(0), put32(0), put32(0), put32(c.colours), put32(0);
        for (std::uint32_t i = 0; i < table; ++i) put32(i ? 0xFFFFFF : 0x102030);
        // Stored row 0 all set bits (index 1 or white), row 1 all clear.
        for (int row = 0; row < height; ++row) file.insert(file.end(), rowBytes, row == 0 ? 0xFF : 0x00);
        bmp::Layout layout;
        ASSERT_TRUE(bmp::ReadLayout(file, layout));
        const Pixels pixels = DecodeBitmap(file, layout);
        // A 4-bit index of 15 lies past a table of two: black.
        const std::uint32_t set = c.depth == 4 ? 0 : 0xFFFFFF, clear = c.depth <= 8 ? 0x102030u : 0u;
        const std::uint32_t top = c.topDown ? set : clear, bottom = c.topDown ? clear : set;
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(At(pixels, x, 0), top) << x;
            EXPECT_EQ(At(pixels, x, 1), bottom) << x;
        }
    }
}

TEST(PictureScalingTest, ShrinksByAveragingAndGrowsByBlending) {
    // Columns of red and blue: halved, each new pixel is their mean.
    const Pixels stripes = Make(4, 2, [](int x, int) { return x % 2 ? 0x0000FEu : 0xFE0000u; });
    const Pixels half = ScaleSmoothly(stripes, 2, 1, false);
    EXPECT_EQ(half.rgb, (std::vector<std::uint32_t>{0x7F007F, 0x7F007F}));
    // Two thirds: the middle pixel covers halves of two old ones.
    const Pixels ramp = Make(3, 1, [](int x, int) { return static_cast<std::uint32_t>(x * 90) << 8; });
    EXPECT_EQ(ScaleSmoothly(ramp, 2, 1, false).rgb, (std::vector<std::uint32_t>{30 << 8, 150 << 8}));
    // Grown, the ends keep their colours and the middle runs between them.
    const Pixels pair = Make(2, 1, [](int x, int) { return x ? 0xFFFFFFu : 0x000000u; });
    const Pixels grown = ScaleSmoothly(pair, 4, 2, false);
    EXPECT_EQ(grown.rgb, (std::vector<std::uint32_t>{0x000000, 0x404040, 0xBFBFBF, 0xFFFFFF, 0x000000, 0x404040,
                                                     0xBFBFBF, 0xFFFFFF}));
    // The same size gives the same pixels.
    EXPECT_EQ(ScaleSmoothly(ramp, 3, 1, false).rgb, ramp.rgb);
    // One colour stays that colour at every size, to the last row and column.
    const Pixels plain = Make(7, 5, [](int, int) { return 0xFFC0C0u; });
    for (int width = 1; width <= 17; ++width)
        for (int height : {1, 2, 3, 4, 6, 11}) {
            const Pixels scaled = ScaleSmoothly(plain, width, height, true);
            ASSERT_EQ(scaled.rgb, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xFFC0C0u))
                << width << " x " << height;
        }
}

TEST(PictureScalingTest, SeeThroughHolesStayHolesAndNothingElseTurnsPureBlack) {
    // A hole in the left half; the right half grey, after a nearly black column.
    const Pixels picture = Make(8, 2, [](int x, int) {
        if (x < 4) return 0x000000u;
        return x == 4 ? 0x020202u : 0x808080u;
    });
    // Halved twice over: one hole, one pixel of what shows.
    EXPECT_EQ(ScaleSmoothly(picture, 2, 1, true).rgb, (std::vector<std::uint32_t>{0x000000, 0x616161}));
    // Doubled: a hole while holes make half of a pixel or more, and the
    // hole's black never mixed into what shows.
    const Pixels grown = ScaleSmoothly(picture, 16, 1, true);
    const std::vector<std::uint32_t> wanted{
        0, 0, 0, 0, 0, 0, 0, 0, 0x020202, 0x222222, 0x616161, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080};
    EXPECT_EQ(grown.rgb, wanted);
    // Colours that average to black show as the darkest colour that is no hole.
    const Pixels dark = Make(3, 1, [](int x, int) { return 1u << (8 * x); });
    EXPECT_EQ(ScaleSmoothly(dark, 1, 1, true).rgb, std::vector<std::uint32_t>{0x010101});
    // Without holes black is a colour like any other.
    EXPECT_EQ(ScaleSmoothly(dark, 1, 1, false).rgb, std::vector<std::uint32_t>{0});
    EXPECT_EQ(ScaleSmoothly(picture, 2, 1, false).rgb, (std::vector<std::uint32_t>{0x000000, 0x616161}));
}

TEST(PictureScalingTest, TakesTheSetDrawnForTheScreenOrTheNextLarger) {
    struct Case {
        int screen;
        std::vector<int> sets;
        int taken;
    };
    const std::vector<Case> cases = {
        {96, {96, 192}, 96},   {120, {96, 192}, 192}, {144, {192, 96, 144}, 144}, {168, {96, 144, 192}, 192},
        {192, {96, 192}, 192}, {288, {96, 192}, 192}, {72, {192, 96}, 96},        {144, {96}, 96},
    };
    for (const Case& c : cases) EXPECT_EQ(PictureSetFor(c.screen, c.sets), c.taken) << c.screen;
}

}  // namespace
