/*
 * Draws a mock gauge on its own canvas, inverts the pixels under its label, then lets it show
 * through the clear pixels of the given picture.
 */
#include "Scenes.h"

#include "PixelFont.h"

namespace pictures {

// Shows how a view looks in the window: the picture over a bar gauge at 60 %,
// black pixels letting the gauge through.
Image OverGauge(const Image& pic, int gx, int gy, int gw, int gh) {
    Image out(pic.w, pic.h, kSilver);
    Canvas cv(pic.w, pic.h, 1, kSilver);
    cv.Rect(gx, gy, gx + gw, gy + gh, Rgb(0, 0, 0));
    cv.Rect(gx + 1, gy + 1, gx + gw - 1, gy + gh - 1, kWhite);
    // Whole pixels: a gauge 225 wide gives 223 * 60 / 100 = 133.
    int bar = (gw - 2) * 60 / 100;
    cv.Rect(gx + 1, gy + 1, gx + 1 + bar, gy + gh - 1, Rgb(0, 0, 128));
    Image g = cv.Resolve();
    TextStyle st;
    double tw = TextWidth("60%", st);
    int tx = gx + static_cast<int>((gw - tw) / 2), ty = gy + (gh - 7) / 2;
    Bits b = Layout("60%", st);
    for (int r = 0; r < 7; ++r)
        for (size_t c = 0; c < b[r].size(); ++c)
            if (b[r][c]) {
                RGB& p = g.At(tx + static_cast<int>(c), ty + r);
                // Inverting keeps the label readable on both the white and the dark blue part.
                p = Rgb(p.r ^ 255, p.g ^ 255, p.b ^ 255);
            }
    // The see-through colour is whatever the bottom-left pixel holds, so that corner must belong
    // to the clear area.
    RGB clear = pic.At(0, pic.h - 1);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            RGB c = pic.At(x, y);
            bool see = c.r == clear.r && c.g == clear.g && c.b == clear.b;
            out.At(x, y) = see ? g.At(x, y) : c;
        }
    return out;
}

}  // namespace pictures
