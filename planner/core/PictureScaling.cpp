#include "PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "LittleEndian.h"

namespace {

std::uint32_t Le16(const std::vector<std::uint8_t>& d, std::size_t at) {
    return little_endian::Read16(&d[at]);
}
std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return little_endian::Read32(&d[at]);
}

// One new pixel along an axis: the old pixels it takes and their shares.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Tap& tap = taps[static_cast<std::size_t>(i)];
        if (ratio >= 1.0) {
            // Shrinking: the share of each old pixel the new one covers.
            const double begin = i * ratio, end = (i + 1) * ratio;
            tap.first = static_cast<int>(std::floor(begin));
            const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
            for (int j = tap.first; j <= last; ++j) {
                const double share = std::min<double>(end, j + 1) - std::max<double>(begin, j);
                tap.weights.push_back(static_cast<float>(share / ratio));
            }
        } else {
            // Growing: between the two old pixels whose centres enclose the new one's.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            tap.first = std::min(static_cast<int>(centre), std::max(from - 2, 0));
            const double t = centre - tap.first;
            tap.weights = {static_cast<float>(1.0 - t)};
            if (from > 1) tap.weights.push_back(static_cast<float>(t));
        }
    }
    return taps;
}

// Premultiplied colour and the share of the pixel that shows.
struct Sample {
    float r = 0, g = 0, b = 0, a = 0;
};

}  // namespace

Pixels DecodeBitmap(const UnpackedBitmap& bitmap) {
    const std::vector<std::uint8_t>& d = bitmap.file;
    Pixels pixels;
    const auto height = static_cast<std::int32_t>(Le32(d, 22));
    pixels.width = static_cast<int>(Le32(d, 18));
    pixels.height = std::abs(height);
    const std::uint32_t depth = Le16(d, 28);
    const std::size_t stride = (static_cast<std::size_t>(pixels.width) * depth + 31) / 32 * 4;
    const std::size_t table = bitmap.info + Le32(d, bitmap.info);
    const std::size_t colours = depth <= 8 ? (Le32(d, 46) ? Le32(d, 46) : std::size_t{1} << depth) : 0;
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        const std::size_t storedRow = height > 0 ? static_cast<std::size_t>(pixels.height - 1 - y) : y;
        const std::uint8_t* row = d.data() + bitmap.bits + storedRow * stride;
        for (int x = 0; x < pixels.width; ++x) {
            std::uint32_t colour = 0;
            if (depth >= 24) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (depth / 8);
                colour = p[0] | (p[1] << 8) | (p[2] << 16);
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * depth;
                const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                if (index < colours) colour = Le32(d, table + std::size_t{4} * index) & 0xFFFFFFu;
            }
            pixels.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) +
                       static_cast<std::size_t>(x)] = colour;
        }
    }
    return pixels;
}

Pixels ScaleSmoothly(const Pixels& from, int width, int height, bool seeThroughBlack) {
    Pixels to{width, height, {}};
    if (width <= 0 || height <= 0 || from.width <= 0 || from.height <= 0) return to;
    const std::vector<Tap> across = Taps(from.width, width), down = Taps(from.height, height);
    // Across first, into rows of the new width.
    std::vector<Sample> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(from.height));
    for (int y = 0; y < from.height; ++y) {
        const std::uint32_t* source = from.rgb.data() + static_cast<std::size_t>(y) * from.width;
        Sample* target = rows.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const Tap& tap = across[static_cast<std::size_t>(x)];
            Sample sum;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const std::uint32_t colour = source[static_cast<std::size_t>(tap.first) + k];
                if (seeThroughBlack && colour == 0) continue;
                const float w = tap.weights[k];
                sum.r += w * static_cast<float>((colour >> 16) & 0xFF);
                sum.g += w * static_cast<float>((colour >> 8) & 0xFF);
                sum.b += w * static_cast<float>(colour & 0xFF);
                sum.a += w;
            }
            target[x] = sum;
        }
    }
    to.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            Sample sum;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const Sample& s = rows[(static_cast<std::size_t>(tap.first) + k) * width + static_cast<std::size_t>(x)];
                const float w = tap.weights[k];
                sum.r += w * s.r;
                sum.g += w * s.g;
                sum.b += w * s.b;
                sum.a += w * s.a;
            }
            std::uint32_t colour = 0;
            if (sum.a >= 0.5f) {
                auto channel = [&](float premultiplied) {
                    return static_cast<std::uint32_t>(std::clamp(std::lround(premultiplied / sum.a), 0L, 255L));
                };
                colour = channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b);
                if (seeThroughBlack && colour == 0) colour = 0x010101;  // shows, so never the hole colour
            }
            to.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                colour;
        }
    }
    return to;
}

int PictureSetFor(int screenDpi, const std::vector<int>& setDpis) {
    int chosen = 0, largest = 0;
    for (int dpi : setDpis) {
        largest = std::max(largest, dpi);
        if (dpi >= screenDpi && (chosen == 0 || dpi < chosen)) chosen = dpi;
    }
    return chosen ? chosen : largest;
}
