#include "Scenes.h"

#include <cmath>

namespace pictures {

// The maker's emblem in a 103 x 84 model box: a black figure, arms spread
// along the top edge of a downward red triangle, on black.
void DrawEmblem(Canvas& cv) {
    cv.Rect(0, 0, 103, 84, kBlack);
    const double top = 27, apexY = 81, left = 5, right = 98, cx = 51.5;
    Path tri{{left, top}, {right, top}, {cx, apexY}};
    cv.Fill(tri, [&](double, double y) {
        double t = (y - top) / (apexY - top);
        return Mix(Rgb(236, 28, 24), Rgb(150, 0, 0), t);
    });
    // Bright rim along the top edge gives the triangle some depth.
    cv.Fill(Path{{left, top}, {right, top}, {right - 2.2, top + 1.6}, {left + 2.2, top + 1.6}}, Rgb(255, 96, 80));

    // The figure, built from a head, a torso, outstretched arms and two legs.
    Path body;
    body.push_back({cx - 3, 22});
    // Left arm along the top edge, hand at the far left.
    body.push_back({cx - 12, 23.5});
    body.push_back({cx - 38, 25.5});
    body.push_back({cx - 42, 25.0});
    body.push_back({cx - 43.5, 27.2});
    body.push_back({cx - 42, 29.4});
    body.push_back({cx - 38, 29.2});
    body.push_back({cx - 13, 30.0});
    body.push_back({cx - 8.5, 31});
    // Torso down to the hips.
    body.push_back({cx - 7, 44});
    body.push_back({cx - 7.5, 50});
    // Left leg.
    body.push_back({cx - 7, 62});
    body.push_back({cx - 6, 74});
    body.push_back({cx - 9, 77.5});
    body.push_back({cx - 2.2, 77.5});
    body.push_back({cx - 1.6, 62});
    body.push_back({cx, 53});
    // Right leg (mirror).
    body.push_back({cx + 1.6, 62});
    body.push_back({cx + 2.2, 77.5});
    body.push_back({cx + 9, 77.5});
    body.push_back({cx + 6, 74});
    body.push_back({cx + 7, 62});
    body.push_back({cx + 7.5, 50});
    body.push_back({cx + 7, 44});
    body.push_back({cx + 8.5, 31});
    body.push_back({cx + 13, 30.0});
    body.push_back({cx + 38, 29.2});
    body.push_back({cx + 42, 29.4});
    body.push_back({cx + 43.5, 27.2});
    body.push_back({cx + 42, 25.0});
    body.push_back({cx + 38, 25.5});
    body.push_back({cx + 12, 23.5});
    body.push_back({cx + 3, 22});
    Path head = Canvas::EllipsePath(cx, 14.5, 5.6, 6.4);
    // A dark red glow outlines the figure where it stands against black.
    cv.Stroke(body, 2.6, Rgb(120, 10, 8), true);
    cv.Stroke(head, 2.6, Rgb(120, 10, 8), true);
    cv.Rect(cx - 2.4, 18, cx + 2.4, 23, kBlack);
    cv.Fill(body, kBlack);
    cv.Fill(head, kBlack);
    cv.Rect(cx - 2.2, 19, cx + 2.2, 23, kBlack);  // neck
}

Image DrawEmblemPicture(double zoom) {
    Canvas cv(103, 84, 4, kBlack, zoom);
    DrawEmblem(cv);
    return cv.Resolve();
}

}  // namespace pictures
