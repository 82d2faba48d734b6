#include "PictureScaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Shares in whole numbers: a new pixel's shares along one axis add up to
// exactly kWhole, so that both axes together stay within 32 bits
// (255 * kWhole * kWhole < 2^32).
constexpr std::uint32_t kWhole = 4096;

// Along one axis, for each new pixel: the first old pixel it takes, and the
// shares of that one and the next few, kept flat (`count` a pixel).
struct Taps {
    std::size_t count = 0;  // shares a new pixel
    std::vector<int> first;
    std::vector<std::uint32_t> shares;
};

Taps TapsFor(int from, int to) {
    const double ratio = static_cast<double>(from) / to;
    Taps taps;
    taps.count = std::min(ratio >= 1.0 ? static_cast<std::size_t>(std::ceil(ratio)) + 1 : std::size_t{2},
                          static_cast<std::size_t>(from));
    taps.first.resize(static_cast<std::size_t>(to));
    taps.shares.assign(static_cast<std::size_t>(to) * taps.count, 0);
    std::vector<double> exact(taps.count);
    for (int i = 0; i < to; ++i) {
        std::fill(exact.begin(), exact.end(), 0.0);
        int first = 0;
        if (ratio >= 1.0) {
            // Shrinking: the part of each old pixel the new one covers.
            const double begin = i * ratio, end = (i + 1) * ratio;
            first = std::min(static_cast<int>(std::floor(begin)), from - 1);
            for (std::size_t k = 0; k < taps.count && first + static_cast<int>(k) < from; ++k) {
                const double j = first + static_cast<double>(k);
                exact[k] = std::max(0.0, std::min(end, j + 1) - std::max(begin, j)) / ratio;
            }
        } else {
            // Growing: between the two old pixels whose centres enclose the new one's.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            first = std::min(static_cast<int>(centre), std::max(from - 2, 0));
            const double t = centre - first;
            exact[0] = 1.0 - t;
            if (from > 1) exact[1] = t;
        }
        // Every share within the old pixels: at the far edge, the shares
        // move along so that the last one falls on the last old pixel.
        const int beyond = first + static_cast<int>(taps.count) - from;
        if (beyond > 0) {
            std::rotate(exact.rbegin(), exact.rbegin() + beyond, exact.rend());
            first -= beyond;
        }
        taps.first[static_cast<std::size_t>(i)] = first;
        // Rounded, with what rounding lost or gained given to the largest share.
        std::uint32_t* shares = &taps.shares[static_cast<std::size_t>(i) * taps.count];
        std::uint32_t sum = 0;
        std::size_t largest = 0;
        for (std::size_t k = 0; k < taps.count; ++k) {
            shares[k] = static_cast<std::uint32_t>(std::lround(exact[k] * kWhole));
            sum += shares[k];
            if (shares[k] > shares[largest]) largest = k;
        }
        shares[largest] = shares[largest] + kWhole - sum;
    }
    return taps;
}

}  // namespace

Pixels DecodeBitmap(const bmp::Bytes& file, const bmp::Layout& layout) {
    Pixels pixels{layout.width, layout.height, {}};
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y)
        bmp::RowColours(file, layout, y,
                        pixels.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width));
    return pixels;
}

// Row by row: the old rows a new row takes are first blended into one row
// of the old width, which is then blended across into the new row. Colours
// are summed premultiplied by the share of each pixel that shows.
void ScaleSmoothly(int fromWidth, int fromHeight, const RowReader& read, int width, int height, bool seeThroughBlack,
                   std::uint32_t* to) {
    if (width <= 0 || height <= 0 || fromWidth <= 0 || fromHeight <= 0) return;
    const Taps across = TapsFor(fromWidth, width), down = TapsFor(fromHeight, height);
    const auto oldWidth = static_cast<std::size_t>(fromWidth), newWidth = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> row(oldWidth * 4);  // red, green, blue, shown: each times kWhole
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0u);
        const int firstRow = down.first[static_cast<std::size_t>(y)];
        for (std::size_t k = 0; k < down.count; ++k) {
            const std::uint32_t share = down.shares[static_cast<std::size_t>(y) * down.count + k];
            if (share == 0) continue;
            const std::uint32_t* source = read(firstRow + static_cast<int>(k));
            for (std::size_t x = 0; x < oldWidth; ++x) {
                const std::uint32_t colour = source[x];
                if (seeThroughBlack && colour == 0) continue;
                std::uint32_t* sum = &row[4 * x];
                sum[0] += share * ((colour >> 16) & 0xFF);
                sum[1] += share * ((colour >> 8) & 0xFF);
                sum[2] += share * (colour & 0xFF);
                sum[3] += share;
            }
        }
        std::uint32_t* target = to + static_cast<std::size_t>(y) * newWidth;
        for (std::size_t x = 0; x < newWidth; ++x) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            const std::uint32_t* shares = &across.shares[x * across.count];
            const std::uint32_t* source = &row[4 * static_cast<std::size_t>(across.first[x])];
            for (std::size_t k = 0; k < across.count; ++k, source += 4) {
                if (shares[k] == 0) continue;
                for (int c = 0; c < 4; ++c) sum[c] += shares[k] * source[c];
            }
            std::uint32_t colour = 0;
            const std::uint32_t shown = sum[3];
            if (shown >= kWhole * kWhole / 2) {
                for (int c = 0; c < 3; ++c) colour = colour << 8 | (sum[c] + shown / 2) / shown;
                if (seeThroughBlack && colour == 0) colour = 0x010101;  // shows, so never the hole colour
            }
            target[x] = colour;
        }
    }
}

Pixels ScaleSmoothly(const Pixels& from, int width, int height, bool seeThroughBlack) {
    Pixels to{width, height, {}};
    if (width <= 0 || height <= 0) return to;
    to.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto row = [&from](int y) {
        return from.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(from.width);
    };
    ScaleSmoothly(from.width, from.height, row, width, height, seeThroughBlack, to.rgb.data());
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
