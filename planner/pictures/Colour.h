#pragma once
// Colours of the planner's pictures, 8 bits a channel.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

struct RGB {
    uint8_t r = 0, g = 0, b = 0;
};

// Clamped to 0..255 a channel.
inline RGB Rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return {c(r), c(g), c(b)};
}

// From a (t = 0) to b (t = 1), t clamped.
inline RGB Mix(RGB a, RGB b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return Rgb(static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
               static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
               static_cast<int>(std::lround(a.b + (b.b - a.b) * t)));
}

inline bool IsBlack(RGB c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// 0xRRGGBB, as bitmap files take colours.
inline uint32_t Packed(RGB c) {
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

inline const RGB kBlack{0, 0, 0};
inline const RGB kWhite{255, 255, 255};
inline const RGB kSilver{192, 192, 192};  // the group box colour, so the views blend in

}  // namespace pictures
