#include "Scenes.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// Model space is the 367 x 111 picture; the right wing, nose up, root left.

double WingLeadingEdge(double x) {
    return 20 + (x - 16) * 14.0 / 324.0;
}
double WingTrailingEdge(double x) {
    return 102 - (x - 16) * 14.0 / 324.0;
}

void DrawWingTop(Canvas& cv) {
    const RGB outline{62, 63, 68};
    const RGB top{226, 227, 230}, back{160, 161, 166};
    // A strip of the fuselage's top at the root, with the wing fillet.
    cv.Rect(-1, -1, 16, 112, [](double x, double) {
        return Mix(Rgb(146, 146, 152), Rgb(218, 218, 222), std::clamp(1 - std::fabs(x - 6) / 10, 0.0, 1.0));
    });
    for (double y : {6.0, 40.0, 74.0, 108.0}) cv.Line(-1, y, 15, y, 0.6, Rgb(150, 150, 156));
    cv.Line(15.5, -1, 15.5, 112, 1.0, outline);

    Path wing{{15, WingLeadingEdge(15)}, {340, WingLeadingEdge(340)}};
    Bez(wing, {352, 34.2}, {358, 44}, {358, 61});
    Bez(wing, {358, 78}, {352, 87.8}, {340, WingTrailingEdge(340)});
    wing.push_back({15, WingTrailingEdge(15)});
    Shader shade = [top, back](double x, double y) {
        double t = (y - WingLeadingEdge(x)) / (WingTrailingEdge(x) - WingLeadingEdge(x));
        RGB c = Mix(top, back, t);
        if (t < 0.12) c = Mix(Mix(top, kWhite, 0.45), c, t / 0.12);
        return c;
    };
    // Root fillets curve the leading and trailing edges into the fuselage.
    Path filletF{{15, WingLeadingEdge(15) - 7}};
    Bez(filletF, {17, WingLeadingEdge(17) - 2}, {22, WingLeadingEdge(22)}, {30, WingLeadingEdge(30)});
    filletF.push_back({15, WingLeadingEdge(30)});
    Path filletR{{15, WingTrailingEdge(15) + 6}};
    Bez(filletR, {17, WingTrailingEdge(17) + 2}, {22, WingTrailingEdge(22)}, {30, WingTrailingEdge(30)});
    filletR.push_back({15, WingTrailingEdge(30)});
    cv.Fill(filletF, Mix(top, kWhite, 0.3));
    cv.Fill(filletR, back);
    cv.Fill(wing, shade);
    cv.Stroke(wing, 1.1, outline, true);
    cv.Fill(filletF, Mix(top, kWhite, 0.3));
    cv.Fill(filletR, back);
    cv.Stroke(Path(filletF.begin(), filletF.end() - 1), 1.0, outline, false);
    cv.Stroke(Path(filletR.begin(), filletR.end() - 1), 1.0, outline, false);

    // Flaps inboard, aileron outboard.
    RGB panel = Mix(back, outline, 0.4);
    auto hinge = [](double x) { return WingTrailingEdge(x) - 9; };
    cv.Line(18, hinge(18), 252, hinge(252), 0.8, panel);
    cv.Line(256, hinge(256) + 1, 334, hinge(334) + 1.5, 0.8, panel);
    for (double x : {100.0, 180.0, 252.0, 256.0, 334.0}) {
        double h = x >= 256 ? hinge(x) + (x == 334 ? 1.5 : 1) : hinge(x);
        cv.Line(x, h, x, WingTrailingEdge(x), 0.8, panel);
    }
    // Refuelling cap and a walkway line outboard of the tank.
    double capY = (WingLeadingEdge(286) + WingTrailingEdge(286)) / 2 - 4;
    cv.Ellipse(286, capY, 3, 3, Mix(top, outline, 0.5));
    cv.Ellipse(286, capY, 1.6, 1.6, Mix(top, kWhite, 0.5));
    cv.Line(262, WingLeadingEdge(262) + 9, 336, WingLeadingEdge(336) + 9, 0.6, panel);
    // Green navigation light at the tip.
    cv.Ellipse(355.5, 55, 1.8, 2.4, Rgb(40, 190, 70));

    // The opened fuel tank between the spars: pure black (transparent), cut
    // to the gauge below (34,32 to 233,89) so only the gauge shows through.
    const double x0 = 35, x1 = 232, gy0 = 33, gy1 = 88;
    const double front = 8, rear = 11;
    Path spars{{x0, WingLeadingEdge(x0) + front},
               {x1, WingLeadingEdge(x1) + front},
               {x1, WingTrailingEdge(x1) - rear},
               {x0, WingTrailingEdge(x0) - rear}};
    Path tank = ClipRect(spars, x0, gy0, x1, gy1);
    cv.Stroke(tank, 3.0, Mix(top, kWhite, 0.5), true);
    cv.Fill(tank, kBlack);
    // Rib stubs along the cut show the structure inside.
    for (double x = 62; x < x1; x += 40) {
        double yt = std::max(WingLeadingEdge(x) + front, gy0), yb = std::min(WingTrailingEdge(x) - rear, gy1);
        cv.Line(x, yt, x, yt + 3, 1.4, Rgb(170, 170, 176));
        cv.Line(x, yb, x, yb - 3, 1.4, Rgb(170, 170, 176));
    }

    // Engines: nacelles ahead of the wing, spinners and turning propellers.
    for (double cx : {110.0, 222.0}) {
        double yEnd = WingLeadingEdge(cx) + front + 1;
        Path n{{cx - 8, 15}};
        Bez(n, {cx - 8, 12}, {cx - 5.5, 11}, {cx, 11});
        Bez(n, {cx + 5.5, 11}, {cx + 8, 12}, {cx + 8, 15});
        n.push_back({cx + 9, yEnd - 8});
        Bez(n, {cx + 9, yEnd - 2}, {cx + 5, yEnd}, {cx, yEnd});
        Bez(n, {cx - 5, yEnd}, {cx - 9, yEnd - 2}, {cx - 9, yEnd - 8});
        cv.Fill(n, [cx](double x, double) {
            double t = std::fabs(x - (cx - 2.5)) / 9.5;
            return Mix(Rgb(236, 236, 240), Rgb(146, 146, 152), t);
        });
        cv.Stroke(n, 1.0, outline, true);
        cv.Line(cx - 8.4, 21, cx + 8.4, 21, 0.6, Mix(outline, top, 0.4));  // cowling seams
        cv.Line(cx - 8.8, WingLeadingEdge(cx) - 1, cx + 8.8, WingLeadingEdge(cx) - 1, 0.6, Mix(outline, top, 0.4));
        // Exhaust on the nacelle's outer side.
        cv.Rect(cx + 3.5, yEnd - 13, cx + 6, yEnd - 6, Rgb(86, 86, 92));
        // Propeller: a faint disc and two blades, then the spinner.
        cv.Ellipse(cx, 10, 31, 2.8, Rgb(120, 122, 128), 0.35);
        cv.Fill(Path{{cx - 1, 8.6}, {cx - 30, 8.0}, {cx - 30, 10.0}, {cx - 1, 11.0}}, Rgb(66, 68, 74));
        cv.Fill(Path{{cx + 1, 8.6}, {cx + 24, 9.2}, {cx + 24, 11.0}, {cx + 1, 11.0}}, Rgb(66, 68, 74));
        Path sp{{cx - 4.8, 11.5}};
        Bez(sp, {cx - 4.8, 6.5}, {cx - 2, 3.5}, {cx, 3});
        Bez(sp, {cx + 2, 3.5}, {cx + 4.8, 6.5}, {cx + 4.8, 11.5});
        cv.Fill(sp, Rgb(205, 206, 210));
        cv.Stroke(sp, 0.8, outline, true);
    }
}

}  // namespace

Image DrawWingView(double zoom) {
    Canvas cv(367, 111, 4, kSilver, zoom);
    DrawWingTop(cv);
    Image img = cv.Resolve(true);
    img.At(0, img.h - 1) = kBlack;
    return img;
}

}  // namespace pictures
