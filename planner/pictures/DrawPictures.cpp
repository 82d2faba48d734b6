// Draws the load planner's pictures (banner, aircraft side and wing views,
// window icon, splash picture, emblem) and writes them as BMP/ICO files plus
// PNG previews. Standard C++17 only: the pictures are kept reproducible from
// source instead of being edited by hand.
//
// Usage: draw_pictures <output-folder>
#include <cstdio>
#include <string>

#include "Image.h"
#include "PictureFiles.h"
#include "Quantize.h"
#include "Scenes.h"

using namespace pictures;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;

    Image banner = drawBanner();
    ok &= writeBmp(dir + "banner.bmp", banner);
    ok &= writePng(dir + "banner.png", banner);

    Image side = drawSideView();
    ok &= writeBmp(dir + "sideview.bmp", side);
    ok &= writePng(dir + "sideview.png", side);
    ok &= writePng(dir + "sideview_over_gauge.png", overGauge(side, 56, 40, 225, 49));

    Image wing = drawWingView();
    ok &= writeBmp(dir + "wingview.bmp", wing);
    ok &= writePng(dir + "wingview.png", wing);
    ok &= writePng(dir + "wingview_over_gauge.png", overGauge(wing, 34, 32, 199, 57));

    Icon icon32 = drawIcon(32), icon16 = drawIcon(16);
    ok &= writeIco(dir + "icon.ico", {icon32, icon16});
    Image iconView(32, 32, kSilver);  // preview and about-box picture: label on the dialog grey
    for (int i = 0; i < 32 * 32; ++i)
        if (icon32.opaque[i]) iconView.px[i] = icon32.img.px[i];
    ok &= writeBmp(dir + "icon.bmp", iconView);
    ok &= writePng(dir + "icon.png", iconView);
    Image icon16View(16, 16, kSilver);
    for (int i = 0; i < 16 * 16; ++i)
        if (icon16.opaque[i]) icon16View.px[i] = icon16.img.px[i];
    ok &= writePng(dir + "icon16.png", icon16View);

    Image splash = drawSplash();
    Indexed splashQ = quantize(splash, 256);
    ok &= writeBmp(dir + "splash.bmp", splash, 8, &splashQ);
    ok &= writePng(dir + "splash.png", expand(splash, splashQ));

    Image emblem = drawEmblemPicture();
    Indexed emblemQ = quantize(emblem, 16);
    ok &= writeBmp(dir + "emblem.bmp", emblem, 4, &emblemQ);
    ok &= writePng(dir + "emblem.png", expand(emblem, emblemQ));

    return ok ? 0 : 1;
}
