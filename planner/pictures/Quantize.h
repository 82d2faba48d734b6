#pragma once
// Pictures brought down to a palette of a few colours.
#include <cstdint>
#include <vector>

#include "Image.h"

namespace pictures {

struct Indexed {
    std::vector<RGB> palette;
    std::vector<uint8_t> index;
};

// Median cut: splits the colour box with the widest weighted spread until the
// palette is full, then maps each pixel to its nearest palette entry.
Indexed Quantize(const Image& img, int maxColours);
// The picture in its palette's colours.
Image Expand(const Image& like, const Indexed& q);

}  // namespace pictures
