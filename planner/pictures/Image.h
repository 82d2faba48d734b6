#pragma once
// A picture of RGB pixels, top row first.
#include <cstddef>
#include <vector>

#include "Colour.h"

namespace pictures {

struct Image {
    int w = 0, h = 0;
    std::vector<RGB> px;
    Image() = default;
    Image(int w_, int h_, RGB fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
    RGB& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    RGB At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

}  // namespace pictures
