// Draws the load planner's pictures (banner, aircraft side and wing views,
// window icon, splash picture, emblem) and writes them as BMP/ICO files plus
// PNG previews. Standard C++17 only: the pictures are kept reproducible from
// source instead of being edited by hand.
//
// Usage: draw_pictures <output-folder>
#include <cstdio>
#include <string>
#include <vector>

#include "Image.h"
#include "PictureFiles.h"
#include "Quantize.h"
#include "Scenes.h"

using namespace pictures;

namespace {

// An icon as the about box shows it: the label on the dialog grey.
Image onDialogGrey(const Icon& icon) {
    Image view(icon.img.w, icon.img.h, kSilver);
    for (std::size_t i = 0; i < view.px.size(); ++i)
        if (icon.opaque[i]) view.px[i] = icon.img.px[i];
    return view;
}

}  // namespace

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

    // The window icon in the sizes Windows asks for at 96 to 192 dpi (large
    // icons of 32 to 64 pixels, small ones of 16 to 32).
    std::vector<Icon> icons;
    for (int size : {32, 16, 48, 24, 64, 40, 20}) icons.push_back(drawIcon(size));
    ok &= writeIco(dir + "icon.ico", icons);
    const Image iconView = onDialogGrey(icons[0]);  // preview and about-box picture
    ok &= writeBmp(dir + "icon.bmp", iconView);
    ok &= writePng(dir + "icon.png", iconView);
    ok &= writePng(dir + "icon16.png", onDialogGrey(icons[1]));

    Image splash = drawSplash();
    Indexed splashQ = quantize(splash, 256);
    ok &= writeBmp(dir + "splash.bmp", splash, 8, &splashQ);
    ok &= writePng(dir + "splash.png", expand(splash, splashQ));

    Image emblem = drawEmblemPicture();
    Indexed emblemQ = quantize(emblem, 16);
    ok &= writeBmp(dir + "emblem.bmp", emblem, 4, &emblemQ);
    ok &= writePng(dir + "emblem.png", expand(emblem, emblemQ));

    // The same pictures for screens of 192 dpi (200 %), which the program
    // also makes smaller for 120 and 144 dpi. No previews: they show the same.
    const double zoom = 2;
    ok &= writeBmp(dir + "banner_192.bmp", drawBanner(zoom));
    ok &= writeBmp(dir + "sideview_192.bmp", drawSideView(zoom));
    ok &= writeBmp(dir + "wingview_192.bmp", drawWingView(zoom));
    ok &= writeBmp(dir + "icon_192.bmp", onDialogGrey(icons[4]));
    Image splash2 = drawSplash(zoom);
    Indexed splash2Q = quantize(splash2, 256);
    ok &= writeBmp(dir + "splash_192.bmp", splash2, 8, &splash2Q);
    Image emblem2 = drawEmblemPicture(zoom);
    Indexed emblem2Q = quantize(emblem2, 16);
    ok &= writeBmp(dir + "emblem_192.bmp", emblem2, 4, &emblem2Q);

    // The aircraft views and the emblem for 144 dpi (150 %) as well: crisper
    // than made from the 192-dpi set, and small enough to carry. The banner
    // and the splash, which cost most, are made from the 192-dpi set.
    const double zoom144 = 1.5;
    ok &= writeBmp(dir + "sideview_144.bmp", drawSideView(zoom144));
    ok &= writeBmp(dir + "wingview_144.bmp", drawWingView(zoom144));
    Image emblem144 = drawEmblemPicture(zoom144);
    Indexed emblem144Q = quantize(emblem144, 16);
    ok &= writeBmp(dir + "emblem_144.bmp", emblem144, 4, &emblem144Q);

    return ok ? 0 : 1;
}
