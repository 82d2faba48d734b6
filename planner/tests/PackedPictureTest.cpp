// The pictures' unpacking: a whole zlib stream of an uncompressed .bmp file
// gives the file and where its parts lie; anything damaged gives nothing.
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpFile.h"
#include "core/PackedPicture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 5 x 3 pixels at 4 bits: rows of 4 bytes after a 16-entry colour table.
Bytes SmallBitmap() {
    bmp::InfoHeader header;
    header.width = 5;
    header.height = 3;
    header.bitsPerPixel = 4;
    return bmp::File(header, {0x000000, 0xC0C0C0, 0xFF0000}, [](int x, int y) { return (x + y) % 3; });
}

Bytes Packed(const Bytes& file) {
    uLongf size = compressBound(static_cast<uLong>(file.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, file.data(), static_cast<uLong>(file.size())), Z_OK);
    packed.resize(size);
    return packed;
}

void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(PackedPictureTest, UnpacksTheWholeFileAndFindsItsParts) {
    const Bytes file = SmallBitmap();
    const Bytes packed = Packed(file);
    const auto bitmap = UnpackBitmap(packed.data(), packed.size());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->file, file);
    EXPECT_EQ(bitmap->layout.table, 14u + 40u);
    EXPECT_EQ(bitmap->layout.rows, 14u + 40u + 16u * 4u);
    EXPECT_EQ(bitmap->layout.RowsSize(), 3u * 4u);
}

TEST(PackedPictureTest, RefusesWhatIsDamaged) {
    struct Case {
        const char* what;
        std::function<void(Bytes& file)> changeFile;
        std::function<void(Bytes& packed)> changePacked;
    };
    const auto none = [](Bytes&) {};
    const std::vector<Case> cases = {
        {"a stream cut short", none, [](Bytes& packed) { packed.resize(packed.size() - 6); }},
        {"bytes after the stream", none, [](Bytes& packed) { packed.push_back(0); }},
        {"a stream with a wrong check sum", none, [](Bytes& packed) { packed.back() ^= 1; }},
        {"no zlib stream at all", none, [](Bytes& packed) { packed = SmallBitmap(); }},
        {"no .bmp file", [](Bytes& file) { file[0] = 'X'; }, none},
        {"rows compressed by the .bmp itself", [](Bytes& file) { Put32(file, 30, 2); }, none},
        {"an unknown colour depth", [](Bytes& file) { file[28] = 5; }, none},
        {"16 bits per pixel, which no picture of ours has", [](Bytes& file) { file[28] = 16; }, none},
        {"a height past 65536 rows", [](Bytes& file) { Put32(file, 22, 0x10001); }, none},
        {"rows beyond the file's end", [](Bytes& file) { file.pop_back(); }, none},
        {"rows starting inside the colour table", [](Bytes& file) { Put32(file, 10, 14 + 40 + 4); }, none},
        {"rows starting beyond the file's end", [](Bytes& file) { Put32(file, 10, 0xFFFFFFF0u); }, none},
        {"a colour table longer than 256 entries", [](Bytes& file) { Put32(file, 46, 257); }, none},
        {"an information header longer than the file", [](Bytes& file) { Put32(file, 14, 0xFFFFFFF0u); }, none},
        {"no width", [](Bytes& file) { Put32(file, 18, 0); }, none},
    };
    for (const Case& c : cases) {
        Bytes file = SmallBitmap();
        c.changeFile(file);
        Bytes packed = Packed(file);
        c.changePacked(packed);
        EXPECT_FALSE(UnpackBitmap(packed.data(), packed.size())) << c.what;
    }
}

}  // namespace
