#include "Scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PictureScaling.h"

namespace pictures {

namespace {

// Drawn pixel by pixel: at 32 and 16 pixels smoothing only blurs.
Icon DrawPixelIcon(int size) {
    Icon ic{Image(size, size, kBlack), std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    auto put = [&](int x, int y, RGB c) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        ic.img.At(x, y) = c;
        ic.opaque[static_cast<size_t>(y) * size + x] = 1;
    };
    const RGB edge{92, 56, 24}, paper{190, 132, 70}, light{214, 162, 100}, ink{52, 30, 14};
    const int m = size == 32 ? 1 : 0;
    const int y0 = size == 32 ? 4 : 1, y1 = size - 1 - y0;
    // The label: brown card with a darker border and clipped corners.
    for (int y = y0; y <= y1; ++y)
        for (int x = m; x < size - m; ++x) {
            bool corner = (y == y0 || y == y1) && (x == m || x == size - m - 1);
            if (corner) continue;
            bool border = y == y0 || y == y1 || x == m || x == size - m - 1;
            RGB c = border ? edge : ((x + y * 3) % 11 == 0 ? light : paper);
            if (!border && y == y0 + 1) c = light;
            put(x, y, c);
        }
    // "This way up": two arrows over a bar.
    auto arrows = [&](int cxA, int cxB, int top, int shaft, int bar0, int bar1) {
        for (int cx : {cxA, cxB}) {
            put(cx, top, ink);
            for (int i = -1; i <= 1; ++i) put(cx + i, top + 1, ink);
            for (int i = -2; i <= 2; ++i) put(cx + i, top + 2, ink);
            for (int y = top + 3; y < top + 3 + shaft; ++y) put(cx, y, ink);
        }
        for (int x = bar0; x <= bar1; ++x) put(x, top + 4 + shaft, ink);
    };
    if (size == 32) {
        arrows(11, 20, 6, 3, 8, 23);
        // CARGO in narrow stencil capitals: the breaks are the stencil bridges.
        static const char* const letters[5][7] = {
            {".###", "#...", "#...", "#...", "#...", "#...", ".###"},  // C
            {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"},  // A
            {"#.#.", "#..#", "#..#", "#.#.", "#.#.", "#..#", "#..#"},  // R
            {".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"},  // G
            {".##.", "#..#", "#..#", "....", "#..#", "#..#", ".##."},  // O
        };
        for (int k = 0; k < 5; ++k)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 4; ++c)
                    if (letters[k][r][c] == '#') put(4 + k * 5 + c, 17 + r, ink);
    } else {
        arrows(5, 10, 3, 2, 3, 12);
        for (int x = 3; x <= 12; ++x)  // lettering too small to read: a stencilled line
            if (x != 6 && x != 10) put(x, 12, ink);
    }
    return ic;
}

}  // namespace

// 16 and 32 pixels as drawn; a multiple of 32 as the 32-pixel label with
// each pixel grown to a square, crisp; any other size smoothly from the
// 32-pixel label, a pixel showing where the label covers half of it or more.
Icon DrawIcon(int size) {
    if (size == 16 || size == 32) return DrawPixelIcon(size);
    const Icon base = DrawPixelIcon(32);
    Pixels label{32, 32, {}};
    for (std::size_t i = 0; i < base.img.px.size(); ++i) {
        const RGB c = base.img.px[i];
        // The label has no pure black of its own: black is where it is not.
        label.rgb.push_back(base.opaque[i] ? (std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b) : 0);
    }
    if (size % 32 != 0) {
        // Each pixel grown to 4 x 4, then averaged down: the edges of the
        // label's pixels blend, their insides stay as drawn.
        Pixels squares{128, 128, {}};
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                squares.rgb.push_back(label.rgb[static_cast<size_t>(y / 4) * 32 + static_cast<size_t>(x / 4)]);
        label = ScaleSmoothly(squares, size, size, true);
    }
    Icon ic{Image(size, size, kBlack), std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    const int grow = size % 32 == 0 ? size / 32 : 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t c =
                size % 32 == 0 ? label.rgb[static_cast<size_t>(y / grow) * 32 + static_cast<size_t>(x / grow)]
                               : label.rgb[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            if (c == 0) continue;
            ic.img.At(x, y) = Rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            ic.opaque[static_cast<size_t>(y) * size + x] = 1;
        }
    return ic;
}

}  // namespace pictures
