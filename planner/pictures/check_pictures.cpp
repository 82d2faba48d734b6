// Checks the pictures written by draw_pictures: sizes, colour depths, the
// compressed copies the program carries, and the black see-through areas of
// the two aircraft views over their gauges.
//
// Usage: check_pictures <folder>   (exit status 0 when every check passes)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BmpFile.h"
#include "LittleEndian.h"
#include "core/PackedPicture.h"

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::vector<uint8_t> Load(const std::string& path) {
    std::vector<uint8_t> d;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) d.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return d;
}

uint32_t Le16(const std::vector<uint8_t>& d, size_t o) {
    return little_endian::Read16(&d[o]);
}
uint32_t Le32(const std::vector<uint8_t>& d, size_t o) {
    return little_endian::Read32(&d[o]);
}

// A kept bitmap, read back as the writer made it.
struct Bmp {
    std::vector<uint8_t> d;
    bmp::Layout layout;
    // Colour of pixel (x, y), y counted from the top, as 0xRRGGBB.
    uint32_t At(int x, int y) const { return bmp::ColourAt(d, layout, x, y); }
};

bool ReadBmp(const std::string& path, Bmp& b) {
    b.d = Load(path);
    return bmp::ReadLayout(b.d, b.layout);
}

void CheckBmp(const std::string& dir, const char* name, int w, int h, int bpp, Bmp& b) {
    bool ok = ReadBmp(dir + name, b);
    Expect(ok, std::string(name) + " is an uncompressed bottom-up BMP");
    if (!ok) return;
    Expect(b.layout.width == w && b.layout.height == h,
           std::string(name) + " is " + std::to_string(w) + " x " + std::to_string(h));
    Expect(b.layout.bitsPerPixel == bpp, std::string(name) + " has " + std::to_string(bpp) + " bits per pixel");
    // The program carries the compressed copy: it must unpack to this very file.
    const std::vector<uint8_t> packed = Load(dir + name + ".z");
    const std::optional<UnpackedBitmap> unpacked = UnpackBitmap(packed.data(), packed.size());
    Expect(unpacked && unpacked->file == b.d, std::string(name) + ".z unpacks to " + name);
}

// An aircraft view: black bottom-left pixel, silver surroundings, and black
// over at least the given share of the gauge underneath; the gauge's
// rectangle is given at 96 dpi, and `zoom` times larger for a larger set.
void CheckView(const std::string& dir, const std::string& name, double zoom, int gx96, int gy96, int gw96, int gh96,
               double minShare) {
    Bmp b;
    const auto at = [zoom](double pixels) { return static_cast<int>(std::lround(pixels * zoom)); };
    const int w = at(367), h = at(111);
    CheckBmp(dir, name.c_str(), w, h, 24, b);
    if (b.layout.width != w || b.layout.height != h) return;
    // The gauge's rectangle in the set's pixels, edge by edge.
    const int gx = at(gx96), gy = at(gy96), gw = at(gx96 + gw96) - gx, gh = at(gy96 + gh96) - gy;
    Expect(b.At(0, h - 1) == 0, name + ": bottom-left pixel is black");
    Expect(b.At(0, 0) == 0xC0C0C0 || b.At(w - 1, 0) == 0xC0C0C0, name + ": background is silver");
    int black = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool in = x >= gx && x < gx + gw && y >= gy && y < gy + gh;
            bool isBlack = b.At(x, y) == 0;
            if (isBlack && in) ++black;
            if (isBlack && !in && !(x == 0 && y == h - 1)) ++outside;
        }
    double share = static_cast<double>(black) / (gw * gh);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s: %.0f%% of the gauge shows through (at least %.0f%%)", name.c_str(), share * 100,
                  minShare * 100);
    Expect(share >= minShare, buf);
    Expect(outside == 0, name + ": no see-through pixels outside the gauge");
    int cx = gx + gw / 2, cy = gy + gh / 2;
    bool centre = true;
    for (int y = cy - at(5); y <= cy + at(5); ++y)
        for (int x = cx - at(14); x <= cx + at(14); ++x) centre = centre && b.At(x, y) == 0;
    Expect(centre, name + ": the gauge's centred percentage is uncovered");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    Bmp b;
    CheckBmp(dir, "banner.bmp", 415, 57, 24, b);
    CheckBmp(dir, "splash.bmp", 462, 321, 8, b);
    CheckBmp(dir, "emblem.bmp", 103, 84, 4, b);
    CheckBmp(dir, "icon.bmp", 32, 32, 24, b);
    // The set for 192 dpi: every picture twice as large, of the same depth.
    CheckBmp(dir, "banner_192.bmp", 830, 114, 24, b);
    CheckBmp(dir, "splash_192.bmp", 924, 642, 8, b);
    CheckBmp(dir, "emblem_192.bmp", 206, 168, 4, b);
    CheckBmp(dir, "icon_192.bmp", 64, 64, 24, b);
    // Of the set for 144 dpi only the emblem and the aircraft views, which
    // are shown at their own size; the others are made from the 192-dpi set.
    CheckBmp(dir, "emblem_144.bmp", 155, 126, 4, b);
    // Gauge rectangles relative to each picture: the gauge's place in the
    // group box minus the picture's place (16, 24).
    for (double zoom : {1.0, 1.5, 2.0}) {
        const std::string set = zoom == 1 ? "" : "_" + std::to_string(static_cast<int>(96 * zoom));
        CheckView(dir, "sideview" + set + ".bmp", zoom, 56, 40, 225, 49, 0.6);
        CheckView(dir, "wingview" + set + ".bmp", zoom, 34, 32, 199, 57, 0.6);
    }

    std::vector<uint8_t> ico = Load(dir + "icon.ico");
    bool head = ico.size() >= 6 && Le16(ico, 0) == 0 && Le16(ico, 2) == 1;
    Expect(head, "icon.ico is an icon file");
    if (head) {
        uint32_t n = Le16(ico, 4);
        std::vector<int> sizes;
        for (uint32_t i = 0; i < n && 6 + 16 * (i + 1) <= ico.size(); ++i) {
            size_t e = 6 + 16 * i;
            int w = ico[e] ? ico[e] : 256;
            uint32_t size = Le32(ico, e + 8), off = Le32(ico, e + 12);
            bool inside = off + size <= ico.size() && size >= 40;
            bool hdr = inside && Le32(ico, off) == 40 && Le32(ico, off + 4) == static_cast<uint32_t>(w) &&
                       Le32(ico, off + 8) == static_cast<uint32_t>(2 * w);
            Expect(hdr, "icon.ico image " + std::to_string(i) + " (" + std::to_string(w) + " px) has a valid header");
            sizes.push_back(w);
        }
        // Large and small icons at 96, 120, 144 and 192 dpi.
        for (int w : {16, 20, 24, 32, 40, 48, 64})
            Expect(std::find(sizes.begin(), sizes.end(), w) != sizes.end(),
                   "icon.ico holds a " + std::to_string(w) + " x " + std::to_string(w) + " image");
    }
    return failures == 0 ? 0 : 1;
}
