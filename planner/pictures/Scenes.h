#pragma once
// The planner's pictures, each drawn from scratch. `zoom` draws a picture
// for a screen of zoom x 96 dpi: the same model, that many times larger.
#include <cstdint>
#include <vector>

#include "Canvas.h"
#include "Image.h"

namespace pictures {

// The banner along the top of the main window.
Image DrawBanner(double zoom = 1);

// The aircraft from the side and its wing from above, on the group box colour.
Image DrawSideView(double zoom = 1);
Image DrawWingView(double zoom = 1);

struct SideStyle {
    bool cutaway = true;  // open cargo hold with crates
    RGB skinTop{206, 207, 210};
    RGB skinMid{184, 185, 189};
    RGB skinBottom{118, 119, 124};
    RGB outline{62, 63, 68};
    bool cheatLine = false;
    RGB cheat{200, 22, 28};
};

// The transport from the side in the 367 x 111 model space, nose to the left.
void DrawTransportSide(Canvas& cv, const SideStyle& st);

// The maker's emblem in a 103 x 84 model box, and as a picture of its own.
void DrawEmblem(Canvas& cv);
Image DrawEmblemPicture(double zoom = 1);

// The start-up picture.
Image DrawSplash(double zoom = 1);

// The window icon, with the pixels it covers.
struct Icon {
    Image img;
    std::vector<uint8_t> opaque;
};
Icon DrawIcon(int size);

// Shows how a view looks in the window: the picture over a bar gauge at 60 %,
// black pixels letting the gauge through.
Image OverGauge(const Image& pic, int gx, int gy, int gw, int gh);

}  // namespace pictures
