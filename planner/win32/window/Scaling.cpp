#include "Scaling.h"

namespace {

constexpr int kDesignDpi = 96;

}  // namespace

// MulDiv's rounding (half away from zero), without importing it; a window's
// pixels times a screen's dpi stay far within an int.
int MulDivRounded(int value, int numerator, int denominator) {
    const int product = value * numerator;
    const int half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : (product - half) / denominator;
}

// Read once at start, as the system gives the dpi to a program for its run.
int ScreenDpi() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int read = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return read > 0 ? read : kDesignDpi;
    }();
    return dpi;
}

int Scaled(int designPixels, int dpi) {
    return MulDivRounded(designPixels, dpi, kDesignDpi);
}

RECT ScaledPlace(const Bounds& design, int dpi) {
    return RECT{Scaled(design.Left, dpi), Scaled(design.Top, dpi), Scaled(design.Left + design.Width, dpi),
                Scaled(design.Top + design.Height, dpi)};
}
