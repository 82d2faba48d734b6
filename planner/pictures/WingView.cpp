#include "Scenes.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// Model space is the 367 x 111 picture; the right wing, nose up, root left.

double wingLE(double x) {
    return 20 + (x - 16) * 14.0 / 324.0;
}
double wingTE(double x) {
    return 102 - (x - 16) * 14.0 / 324.0;
}

void drawWingTop(Canvas& cv) {
    const RGB outline{62, 63, 68};
    const RGB top{226, 227, 230}, back{160, 161, 166};
    // A strip of the fuselage's top at the root, with the wing fillet.
    cv.rect(-1, -1, 16, 112, [](double x, double) {
        return mix(rgb(146, 146, 152), rgb(218, 218, 222), std::clamp(1 - std::fabs(x - 6) / 10, 0.0, 1.0));
    });
    for (double y : {6.0, 40.0, 74.0, 108.0}) cv.line(-1, y, 15, y, 0.6, rgb(150, 150, 156));
    cv.line(15.5, -1, 15.5, 112, 1.0, outline);

    Path wing{{15, wingLE(15)}, {340, wingLE(340)}};
    bez(wing, {352, 34.2}, {358, 44}, {358, 61});
    bez(wing, {358, 78}, {352, 87.8}, {340, wingTE(340)});
    wing.push_back({15, wingTE(15)});
    Shader shade = [top, back](double x, double y) {
        double t = (y - wingLE(x)) / (wingTE(x) - wingLE(x));
        RGB c = mix(top, back, t);
        if (t < 0.12) c = mix(mix(top, kWhite, 0.45), c, t / 0.12);
        return c;
    };
    // Root fillets curve the leading and trailing edges into the fuselage.
    Path filletF{{15, wingLE(15) - 7}};
    bez(filletF, {17, wingLE(17) - 2}, {22, wingLE(22)}, {30, wingLE(30)});
    filletF.push_back({15, wingLE(30)});
    Path filletR{{15, wingTE(15) + 6}};
    bez(filletR, {17, wingTE(17) + 2}, {22, wingTE(22)}, {30, wingTE(30)});
    filletR.push_back({15, wingTE(30)});
    cv.fill(filletF, mix(top, kWhite, 0.3));
    cv.fill(filletR, back);
    cv.fill(wing, shade);
    cv.stroke(wing, 1.1, outline, true);
    cv.fill(filletF, mix(top, kWhite, 0.3));
    cv.fill(filletR, back);
    cv.stroke(Path(filletF.begin(), filletF.end() - 1), 1.0, outline, false);
    cv.stroke(Path(filletR.begin(), filletR.end() - 1), 1.0, outline, false);

    // Flaps inboard, aileron outboard.
    RGB panel = mix(back, outline, 0.4);
    auto hinge = [](double x) { return wingTE(x) - 9; };
    cv.line(18, hinge(18), 252, hinge(252), 0.8, panel);
    cv.line(256, hinge(256) + 1, 334, hinge(334) + 1.5, 0.8, panel);
    for (double x : {100.0, 180.0, 252.0, 256.0, 334.0}) {
        double h = x >= 256 ? hinge(x) + (x == 334 ? 1.5 : 1) : hinge(x);
        cv.line(x, h, x, wingTE(x), 0.8, panel);
    }
    // Refuelling cap and a walkway line outboard of the tank.
    double capY = (wingLE(286) + wingTE(286)) / 2 - 4;
    cv.ellipse(286, capY, 3, 3, mix(top, outline, 0.5));
    cv.ellipse(286, capY, 1.6, 1.6, mix(top, kWhite, 0.5));
    cv.line(262, wingLE(262) + 9, 336, wingLE(336) + 9, 0.6, panel);
    // Green navigation light at the tip.
    cv.ellipse(355.5, 55, 1.8, 2.4, rgb(40, 190, 70));

    // The opened fuel tank between the spars: pure black (transparent), cut
    // to the gauge below (34,32 to 233,89) so only the gauge shows through.
    const double x0 = 35, x1 = 232, gy0 = 33, gy1 = 88;
    const double front = 8, rear = 11;
    Path spars{{x0, wingLE(x0) + front}, {x1, wingLE(x1) + front}, {x1, wingTE(x1) - rear}, {x0, wingTE(x0) - rear}};
    Path tank = clipRect(spars, x0, gy0, x1, gy1);
    cv.stroke(tank, 3.0, mix(top, kWhite, 0.5), true);
    cv.fill(tank, kBlack);
    // Rib stubs along the cut show the structure inside.
    for (double x = 62; x < x1; x += 40) {
        double yt = std::max(wingLE(x) + front, gy0), yb = std::min(wingTE(x) - rear, gy1);
        cv.line(x, yt, x, yt + 3, 1.4, rgb(170, 170, 176));
        cv.line(x, yb, x, yb - 3, 1.4, rgb(170, 170, 176));
    }

    // Engines: nacelles ahead of the wing, spinners and turning propellers.
    for (double cx : {110.0, 222.0}) {
        double yEnd = wingLE(cx) + front + 1;
        Path n{{cx - 8, 15}};
        bez(n, {cx - 8, 12}, {cx - 5.5, 11}, {cx, 11});
        bez(n, {cx + 5.5, 11}, {cx + 8, 12}, {cx + 8, 15});
        n.push_back({cx + 9, yEnd - 8});
        bez(n, {cx + 9, yEnd - 2}, {cx + 5, yEnd}, {cx, yEnd});
        bez(n, {cx - 5, yEnd}, {cx - 9, yEnd - 2}, {cx - 9, yEnd - 8});
        cv.fill(n, [cx](double x, double) {
            double t = std::fabs(x - (cx - 2.5)) / 9.5;
            return mix(rgb(236, 236, 240), rgb(146, 146, 152), t);
        });
        cv.stroke(n, 1.0, outline, true);
        cv.line(cx - 8.4, 21, cx + 8.4, 21, 0.6, mix(outline, top, 0.4));  // cowling seams
        cv.line(cx - 8.8, wingLE(cx) - 1, cx + 8.8, wingLE(cx) - 1, 0.6, mix(outline, top, 0.4));
        // Exhaust on the nacelle's outer side.
        cv.rect(cx + 3.5, yEnd - 13, cx + 6, yEnd - 6, rgb(86, 86, 92));
        // Propeller: a faint disc and two blades, then the spinner.
        cv.ellipse(cx, 10, 31, 2.8, rgb(120, 122, 128), 0.35);
        cv.fill(Path{{cx - 1, 8.6}, {cx - 30, 8.0}, {cx - 30, 10.0}, {cx - 1, 11.0}}, rgb(66, 68, 74));
        cv.fill(Path{{cx + 1, 8.6}, {cx + 24, 9.2}, {cx + 24, 11.0}, {cx + 1, 11.0}}, rgb(66, 68, 74));
        Path sp{{cx - 4.8, 11.5}};
        bez(sp, {cx - 4.8, 6.5}, {cx - 2, 3.5}, {cx, 3});
        bez(sp, {cx + 2, 3.5}, {cx + 4.8, 6.5}, {cx + 4.8, 11.5});
        cv.fill(sp, rgb(205, 206, 210));
        cv.stroke(sp, 0.8, outline, true);
    }
}

}  // namespace

Image drawWingView(double zoom) {
    Canvas cv(367, 111, 4, kSilver, zoom);
    drawWingTop(cv);
    Image img = cv.resolve(true);
    img.at(0, img.h - 1) = kBlack;
    return img;
}

}  // namespace pictures
