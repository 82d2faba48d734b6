#include "Scenes.h"

#include <cmath>

namespace pictures {

// The maker's emblem in a 103 x 84 model box: a black figure, arms spread
// along the top edge of a downward red triangle, on black.
void drawEmblem(Canvas& cv) {
    cv.rect(0, 0, 103, 84, kBlack);
    const double top = 27, apexY = 81, left = 5, right = 98, cx = 51.5;
    Path tri{{left, top}, {right, top}, {cx, apexY}};
    cv.fill(tri, [&](double, double y) {
        double t = (y - top) / (apexY - top);
        return mix(rgb(236, 28, 24), rgb(150, 0, 0), t);
    });
    // Bright rim along the top edge gives the triangle some depth.
    cv.fill(Path{{left, top}, {right, top}, {right - 2.2, top + 1.6}, {left + 2.2, top + 1.6}}, rgb(255, 96, 80));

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
    Path head = Canvas::ellipsePath(cx, 14.5, 5.6, 6.4);
    // A dark red glow outlines the figure where it stands against black.
    cv.stroke(body, 2.6, rgb(120, 10, 8), true);
    cv.stroke(head, 2.6, rgb(120, 10, 8), true);
    cv.rect(cx - 2.4, 18, cx + 2.4, 23, kBlack);
    cv.fill(body, kBlack);
    cv.fill(head, kBlack);
    cv.rect(cx - 2.2, 19, cx + 2.2, 23, kBlack);  // neck
}

Image drawEmblemPicture(double zoom) {
    Canvas cv(103, 84, 4, kBlack, zoom);
    drawEmblem(cv);
    return cv.resolve();
}

}  // namespace pictures
