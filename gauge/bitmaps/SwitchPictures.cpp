/*
 * Draws the background and the two lamps as palette entries and turns a picture into the bytes of
 * a bitmap file. The background is painted in layers: the two buttons first, then the lettering
 * and the strip on top, since a later Set overwrites an earlier one. Button shapes are worked out
 * in the button's own coordinates and shifted by its left edge. The colours come in at encoding,
 * when Palette supplies the table behind the entry numbers.
 */
#include "SwitchPictures.h"

#include <algorithm>

#include "BmpFile.h"

namespace vandrel_bitmaps {
namespace {

constexpr int kWidth = 79;
constexpr int kHeight = 24;
constexpr int kButtonWidth = 37;
// The left button fills x 0 to 36 and a five-pixel gap follows. The right button runs from 42 to
// 78, which gives kWidth = 42 + 37 = 79.
constexpr int kRightButtonX = 42;
constexpr int kOutlineWidth = 2;
constexpr std::uint32_t kPixelsPerMetre = 11810;

// 5 x 7 capitals, one string per row.
struct Glyph {
    char letter;
    const char* rows[7];
};
const Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
};

// The letter must be in kFont; there is no fallback for one that is not, so a new word may need
// new glyphs.
const Glyph& GlyphOf(char letter) {
    return *std::find_if(std::begin(kFont), std::end(kFont), [&](const Glyph& g) { return g.letter == letter; });
}

// Centres the word on the button, one blank column between letters.
void LetterWord(Picture& picture, int buttonX, int top, const std::string& word) {
    // A letter takes five columns plus a blank one, and the last blank is dropped: START is 5 * 6
    // - 1 = 29 wide and starts (37 - 29) / 2 = 4 pixels into the button.
    const int width = static_cast<int>(word.size()) * 6 - 1;
    int x = buttonX + (kButtonWidth - width) / 2;
    for (char letter : word) {
        const Glyph& g = GlyphOf(letter);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.rows[row][col] == '#') picture.Set(x + col, top + row, kWhite);
        x += 6;
    }
}

// Corners are cut off in steps of 4, 3, 2 and 1 pixels: ten black pixels each.
bool OutsideButton(int x, int y) {
    if (x < 0 || x >= kButtonWidth || y < 0 || y >= kHeight) return true;
    // Distance to the nearer of the top and bottom edges, so both are cut alike: y 22 gives
    // edgeRow 1 and cut 3, leaving x 3 to 33 inside.
    const int edgeRow = std::min(y, kHeight - 1 - y);
    const int cut = edgeRow < 4 ? 4 - edgeRow : 0;
    return x < cut || x >= kButtonWidth - cut;
}

// Within a round brush of the outline's width from the outside: two pixels
// along the straight edges, and no thicker where the corners step.
bool NearEdge(int x, int y) {
    // Pixels beyond the button's bounds count as outside, which gives the straight sides their
    // outline. At y 12, x 1 reaches x -1 and is outline, while x 2 reaches x 0 and is face.
    for (int dy = -kOutlineWidth; dy <= kOutlineWidth; ++dy)
        for (int dx = -kOutlineWidth; dx <= kOutlineWidth; ++dx)
            if (dx * dx + dy * dy <= kOutlineWidth * kOutlineWidth && OutsideButton(x + dx, y + dy)) return true;
    return false;
}

// OutsideButton has to be asked first: NearEdge is also true for pixels outside, because its brush
// includes the pixel itself.
void DrawButton(Picture& picture, int left) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kButtonWidth; ++x)
            picture.Set(left + x, y, OutsideButton(x, y) ? kBlack : NearEdge(x, y) ? kOutline : kFace);
}

std::vector<std::uint32_t> Palette() {
    std::vector<std::uint32_t> colours(256, 0x000000);  // unused entries stay black
    colours[kOutline] = 0x181818;
    colours[kFace] = 0x494949;
    colours[kGreen] = 0x40FF40;
    colours[kWhite] = 0xFFFFFF;
    return colours;
}

}  // namespace

Picture BackgroundPicture() {
    Picture picture{kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, kBlack)};
    DrawButton(picture, 0);
    DrawButton(picture, kRightButtonX);
    LetterWord(picture, 0, 4, "AUTO");
    LetterWord(picture, 0, 13, "START");
    LetterWord(picture, kRightButtonX, 4, "FUEL");
    // These bounds must match LampPicture's 27 by 6 pixels and the lamp's position 47, 13 in the
    // module's records.
    for (int y = 13; y <= 18; ++y)
        for (int x = 47; x <= 73; ++x) picture.Set(x, y, kOutline);  // the strip the lamp covers
    return picture;
}

Picture LampPicture(std::uint8_t entry) {
    return {27, 6, std::vector<std::uint8_t>(std::size_t{27} * 6, entry)};
}

std::vector<NamedBitmap> GaugeBitmaps() {
    return {{4096, "background.bmp", BackgroundPicture()},
            {8192, "lamp_dark.bmp", LampPicture(kBlack)},
            {8195, "lamp_green.bmp", LampPicture(kGreen)}};
}

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
    bmp::InfoHeader header;
    header.width = picture.width;
    header.height = picture.height;
    header.bitsPerPixel = 8;
    header.pixelsPerMetre = kPixelsPerMetre;
    header.coloursUsed = 256;
    return bmp::File(header, Palette(), [&](int x, int y) { return picture.At(x, y); });
}

}  // namespace vandrel_bitmaps
