/*
 * Paints a 415 x 57 banner back to front: gradient, highlight line, emblem, text and a thin rule,
 * then averages the subsamples into an Image. The call order is the stacking order.
 */
#include "Scenes.h"

#include <cmath>
#include "PixelFont.h"

namespace pictures {

Image DrawBanner(double zoom) {
    const int W = 415, H = 57;
    Canvas cv(W, H, 4, kBlack, zoom);
    cv.Rect(0, 0, W, H, [](double x, double y) {
        double t = std::pow(std::clamp((x - 40) / 360.0, 0.0, 1.0), 1.1);
        RGB c = Mix(kBlack, Rgb(196, 8, 12), t);
        double v = y / 57.0;  // lit from above
        // The colour is unchanged down to about y = 20, then darkens steadily to 45 % black at the
        // bottom edge.
        return Mix(c, Mix(c, kBlack, 0.45), std::max(0.0, v - 0.35) / 0.65);
    });
    cv.Rect(0, 0, W, 1.2, Rgb(255, 255, 255), 0.12);
    // Logo: the emblem.
    cv.SetTransform(0.56, 3, 5.5);
    DrawEmblem(cv);
    // Back to banner coordinates; the emblem's scale would otherwise shrink and shift the rule
    // below.
    cv.SetTransform(1, 0, 0);

    TextStyle big;
    big.px = 4;
    big.bold = true;
    big.smooth = 2;
    double x = 68;
    DrawText(cv, x + 1.5, 6.5, "LASTORA", big, kBlack, 0.55);  // shadow
    double w = DrawText(cv, x, 5, "LASTORA", big, kWhite);
    TextStyle mid;
    mid.px = 2;
    mid.smooth = 1;
    DrawText(cv, x + w + 11, 20, "Version 1.0", mid, kBlack, 0.5);
    DrawText(cv, x + w + 10, 19, "Version 1.0", mid, kWhite);
    TextStyle small;
    DrawText(cv, x + 1, 42, "Havrin Simulations  -  cargo and fuel planner for the Orvanta", small, kWhite);
    cv.Rect(x, 37.5, W - 8, 38.3, kWhite, 0.35);
    return cv.Resolve();
}

}  // namespace pictures
