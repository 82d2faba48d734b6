/*
 * Turns each colour into a relative luminance and divides the lighter by the darker, so the order
 * of the arguments does not matter.
 */
#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// One sRGB channel, 0..255, as linear light 0..1.
double Linear(std::uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t colour) {
    return 0.2126 * Linear(colour & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) +
           0.0722 * Linear((colour >> 16) & 0xFF);
}

}  // namespace

double ContrastRatio(std::uint32_t one, std::uint32_t other) {
    // Black has luminance 0, so the added 0.05 also keeps the divisor above zero.
    const double a = Luminance(one) + 0.05, b = Luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}
