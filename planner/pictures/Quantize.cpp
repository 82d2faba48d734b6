/*
 * Reduces a picture to a small palette and rebuilds it from one. Quantize counts the distinct
 * colours, divides them into boxes, averages each box into a palette entry and then finds the
 * closest entry for each pixel. Expand turns those indices back into colours; the indices follow
 * pixel order, so it needs a picture of the same dimensions.
 */
#include "Quantize.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pictures {
namespace {

uint32_t Key(RGB c) {
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

}  // namespace

Indexed Quantize(const Image& img, int maxColours) {
    std::unordered_map<uint32_t, int> hist;
    for (const RGB& c : img.px) ++hist[Key(c)];
    struct Entry {
        RGB c;
        int n;
    };
    std::vector<Entry> all;
    all.reserve(hist.size());
    for (const auto& [k, n] : hist) all.push_back({Rgb(k >> 16, (k >> 8) & 255, k & 255), n});
    // Hash map order is unspecified, so sorting by packed colour gives the splits a fixed starting
    // order.
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return Key(a.c) < Key(b.c); });
    std::vector<std::vector<Entry>> boxes{all};
    auto spread = [](const std::vector<Entry>& b, int& channel) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (const auto& e : b) {
            int v[3] = {e.c.r, e.c.g, e.c.b};
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], v[i]);
                hi[i] = std::max(hi[i], v[i]);
            }
        }
        channel = 0;
        for (int i = 1; i < 3; ++i)
            if (hi[i] - lo[i] > hi[channel] - lo[channel]) channel = i;
        return hi[channel] - lo[channel];
    };
    while (static_cast<int>(boxes.size()) < maxColours) {
        int best = -1, ch = 0;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            int c;
            int s = spread(boxes[i], c);
            long n = 0;
            for (const auto& e : boxes[i]) n += e.n;
            // The root damps the pixel count: a spread of 40 over 100 pixels scores 400, the same
            // as a spread of 10 over 1600.
            double score = s * std::sqrt(static_cast<double>(n));
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
                ch = c;
            }
        }
        // Colours in a box are distinct, so a box of two or more scores above zero. None left
        // means each colour has its own entry, and the palette stays shorter than maxColours.
        if (best < 0) break;
        auto& b = boxes[best];
        auto comp = [ch](const Entry& e) { return ch == 0 ? e.c.r : ch == 1 ? e.c.g : e.c.b; };
        std::sort(b.begin(), b.end(), [&](const Entry& a, const Entry& e) { return comp(a) < comp(e); });
        long total = 0, run = 0;
        for (const auto& e : b) total += e.n;
        size_t cut = 1;
        // Stopping before the last entry keeps both halves non-empty. With counts 1, 1, 6 the run
        // never reaches half of 8 and the cut ends at 2.
        for (size_t i = 0; i + 1 < b.size(); ++i) {
            run += b[i].n;
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        std::vector<Entry> hiPart(b.begin() + cut, b.end());
        b.resize(cut);
        // This may move the boxes in memory, so b must not be used afterwards.
        boxes.push_back(std::move(hiPart));
    }
    Indexed out;
    for (const auto& b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (const auto& e : b) {
            r += e.c.r * e.n;
            g += e.c.g * e.n;
            bl += e.c.b * e.n;
            n += e.n;
        }
        out.palette.push_back(Rgb(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
                                  static_cast<int>(std::lround(bl / n))));
    }
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (const RGB& c : img.px) {
        auto it = nearest.find(Key(c));
        if (it == nearest.end()) {
            int bi = 0, bd = 1 << 30;
            for (size_t i = 0; i < out.palette.size(); ++i) {
                const RGB& p = out.palette[i];
                int d = 3 * (p.r - c.r) * (p.r - c.r) + 4 * (p.g - c.g) * (p.g - c.g) + 2 * (p.b - c.b) * (p.b - c.b);
                if (d < bd) {
                    bd = d;
                    bi = static_cast<int>(i);
                }
            }
            // Caching means one palette search per distinct colour. Indices are single bytes, so
            // maxColours must not exceed 256.
            it = nearest.emplace(Key(c), static_cast<uint8_t>(bi)).first;
        }
        out.index.push_back(it->second);
    }
    return out;
}

Image Expand(const Image& like, const Indexed& q) {
    Image img(like.w, like.h, kBlack);
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = q.palette[q.index[i]];
    return img;
}

}  // namespace pictures
