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
Image OnDialogGrey(const Icon& icon) {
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

    Image banner = DrawBanner();
    ok &= WriteBmp(dir + "banner.bmp", banner);
    ok &= WritePng(dir + "banner.png", banner);

    Image side = DrawSideView();
    ok &= WriteBmp(dir + "sideview.bmp", side);
    ok &= WritePng(dir + "sideview.png", side);
    ok &= WritePng(dir + "sideview_over_gauge.png", OverGauge(side, 56, 40, 225, 49));

    Image wing = DrawWingView();
    ok &= WriteBmp(dir + "wingview.bmp", wing);
    ok &= WritePng(dir + "wingview.png", wing);
    ok &= WritePng(dir + "wingview_over_gauge.png", OverGauge(wing, 34, 32, 199, 57));

    // The window icon in the sizes Windows asks for at 96 to 192 dpi (large
    // icons of 32 to 64 pixels, small ones of 16 to 32).
    std::vector<Icon> icons;
    for (int size : {32, 16, 48, 24, 64, 40, 20}) icons.push_back(DrawIcon(size));
    ok &= WriteIco(dir + "icon.ico", icons);
    const Image iconView = OnDialogGrey(icons[0]);  // preview and about-box picture
    ok &= WriteBmp(dir + "icon.bmp", iconView);
    ok &= WritePng(dir + "icon.png", iconView);
    ok &= WritePng(dir + "icon16.png", OnDialogGrey(icons[1]));

    Image splash = DrawSplash();
    Indexed splashQ = Quantize(splash, 256);
    ok &= WriteBmp(dir + "splash.bmp", splash, 8, &splashQ);
    ok &= WritePng(dir + "splash.png", Expand(splash, splashQ));

    Image emblem = DrawEmblemPicture();
    Indexed emblemQ = Quantize(emblem, 16);
    ok &= WriteBmp(dir + "emblem.bmp", emblem, 4, &emblemQ);
    ok &= WritePng(dir + "emblem.png", Expand(emblem, emblemQ));

    // The same pictures for screens of 192 dpi (200 %), which the program
    // also makes smaller for 120 and 144 dpi. No previews: they show the same.
    const double zoom = 2;
    ok &= WriteBmp(dir + "banner_192.bmp", DrawBanner(zoom));
    ok &= WriteBmp(dir + "sideview_192.bmp", DrawSideView(zoom));
    ok &= WriteBmp(dir + "wingview_192.bmp", DrawWingView(zoom));
    ok &= WriteBmp(dir + "icon_192.bmp", OnDialogGrey(icons[4]));
    Image splash2 = DrawSplash(zoom);
    Indexed splash2Q = Quantize(splash2, 256);
    ok &= WriteBmp(dir + "splash_192.bmp", splash2, 8, &splash2Q);
    Image emblem2 = DrawEmblemPicture(zoom);
    Indexed emblem2Q = Quantize(emblem2, 16);
    ok &= WriteBmp(dir + "emblem_192.bmp", emblem2, 4, &emblem2Q);

    // The aircraft views and the emblem for 144 dpi (150 %) as well: crisper
    // than made from the 192-dpi set, and small enough to carry. The banner
    // and the splash, which cost most, are made from the 192-dpi set.
    const double zoom144 = 1.5;
    ok &= WriteBmp(dir + "sideview_144.bmp", DrawSideView(zoom144));
    ok &= WriteBmp(dir + "wingview_144.bmp", DrawWingView(zoom144));
    Image emblem144 = DrawEmblemPicture(zoom144);
    Indexed emblem144Q = Quantize(emblem144, 16);
    ok &= WriteBmp(dir + "emblem_144.bmp", emblem144, 4, &emblem144Q);

    return ok ? 0 : 1;
}
