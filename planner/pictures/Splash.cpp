/*
 * Paints the start-up picture back to front on one canvas, from the sky through the skyline and
 * airfield to the aircraft, emblem and lettering. Later shapes cover earlier ones, so the order of
 * the calls is part of the design. Coordinates are in a 462 x 321 model space, and zoom is handed
 * to the canvas alone. The aircraft and emblem come from shared routines with model spaces of
 * their own, so the transform is set for each and put back to identity before drawing goes on.
 */
#include "Scenes.h"

#include <cmath>
#include <string>
#include "PixelFont.h"

namespace pictures {

Image DrawSplash(double zoom) {
    const int W = 462, H = 321;
    const double horizon = 214;
    Canvas cv(W, H, 3, kBlack, zoom);
    // Sky, deep blue overhead to hazy near the horizon.
    cv.Rect(0, 0, W, horizon + 1, [horizon](double, double y) {
        // The exponent holds the deep blue longer: halfway down, t = 0.5 gives a mix of about
        // 0.41.
        double t = y / horizon;
        return Mix(Rgb(38, 92, 178), Rgb(168, 202, 234), std::pow(t, 1.3));
    });
    // Soft clouds.
    struct Cloud {
        double x, y, s;
    };
    for (Cloud c : {Cloud{420, 80, 0.7}, Cloud{300, 122, 0.8}, Cloud{60, 160, 0.9}}) {
        // Five puffs 14 units apart with a radius of 16 overlap, so the translucent layers build
        // up towards the middle; the odd ones sit 5 units higher.
        for (int i = 0; i < 5; ++i) {
            double dx = (i - 2) * 14 * c.s, dy = (i % 2) * -5 * c.s;
            cv.Ellipse(c.x + dx, c.y + dy, 16 * c.s, 8 * c.s, Rgb(244, 247, 252), 0.35);
        }
    }
    // Faint weight figures drifting over the sky.
    struct Figure {
        double x, y;
        const char* s;
        double px;
    };
    const Figure figs[] = {
        {386, 14, "11442 lbs", 1}, {372, 46, "5189 kg", 2},   {22, 126, "18250 lbs", 2},  {364, 98, "2730 gal", 2},
        {150, 132, "8276 kg", 1},  {318, 146, "9125 lbs", 1}, {124, 116, "1365 gal", 1},  {236, 162, "43308 lbs", 1},
        {26, 176, "19640 kg", 1},  {414, 166, "684 gal", 1},  {396, 132, "73000 lbs", 1}, {232, 120, "4138 kg", 1},
        {212, 84, "9125 gal", 2},
    };
    for (const auto& f : figs) {
        TextStyle st;
        st.px = f.px;
        st.smooth = f.px > 1 ? 1 : 0;
        DrawText(cv, f.x, f.y, f.s, st, Rgb(200, 204, 212), 0.5);
    }

    // Low buildings before the horizon: hangars, offices, a control tower.
    auto building = [&](double x0, double y0, double x1, RGB c) {
        // Walls reach one unit below the top of the grass, which is painted later and hides their
        // feet, so no sky shows between them.
        cv.Rect(x0, y0, x1, horizon + 2, c);
        cv.Rect(x0, y0, x1, y0 + 1.5, Mix(c, kWhite, 0.3));
    };
    cv.Rect(0, horizon - 3, W, horizon + 2, Rgb(96, 122, 92));  // distant tree line
    for (int i = 0; i < 30; ++i) cv.Ellipse(8 + i * 16.3, horizon - 3, 10, 4 + (i % 3), Rgb(88, 116, 86));
    building(10, 190, 70, Rgb(176, 168, 150));
    for (double x = 16; x < 66; x += 9) cv.Rect(x, 198, x + 5, 202, Rgb(92, 110, 132));
    // Arched hangars.
    auto hangar = [&](double x0, double x1, double yTop, RGB c) {
        Path p{{x0, horizon + 2}, {x0, yTop + 8}};
        // The control points lie at yTop but the curve stays below them: its crown is at yTop + 2,
        // so 182 for a yTop of 180.
        Bez(p, {x0 + (x1 - x0) * 0.2, yTop}, {x1 - (x1 - x0) * 0.2, yTop}, {x1, yTop + 8});
        p.push_back({x1, horizon + 2});
        cv.Fill(p, [c, yTop](double, double y) { return Mix(Mix(c, kWhite, 0.25), c, (y - yTop) / 14); });
        cv.Rect(x0 + 6, yTop + 14, x1 - 6, horizon + 2, Mix(c, kBlack, 0.35));
        for (double x = x0 + 6; x < x1 - 6; x += 8) cv.Line(x, yTop + 14, x, horizon + 2, 0.5, Mix(c, kBlack, 0.5));
    };
    hangar(74, 160, 180, Rgb(150, 156, 160));
    hangar(164, 236, 186, Rgb(140, 146, 150));
    building(240, 196, 300, Rgb(190, 178, 156));
    for (double x = 246; x < 296; x += 8) cv.Rect(x, 202, x + 5, 206, Rgb(92, 110, 132));
    // Control tower.
    cv.Rect(312, 168, 322, horizon + 2, Rgb(200, 196, 186));
    cv.Rect(306, 160, 328, 170, Rgb(60, 84, 100));
    cv.Rect(305, 157, 329, 160.5, Rgb(120, 120, 124));
    cv.Rect(306, 170, 328, 171.5, Rgb(150, 150, 150));
    building(330, 194, 400, Rgb(172, 164, 146));
    hangar(404, 470, 184, Rgb(146, 152, 156));

    // Airfield: grass strip, then the concrete apron.
    cv.Rect(0, horizon + 1, W, horizon + 14,
            [horizon](double, double y) { return Mix(Rgb(118, 146, 86), Rgb(96, 128, 70), (y - horizon) / 13); });
    cv.Rect(0, horizon + 13, W, H, [horizon](double, double y) {
        // The 321 is H written out, so a change of height must be made here too. The shading runs
        // over 94 units, from 227 to 321.
        return Mix(Rgb(160, 158, 150), Rgb(124, 122, 116), (y - horizon - 13) / (321 - horizon - 13));
    });
    // Expansion joints running towards the horizon.
    for (int i = -8; i <= 16; ++i) {
        // Joints fan out from the centre, x = 231: for i = 3 the line runs from 285 at the grass
        // to 441 at the bottom edge.
        double xb = 231 + i * 70, xt = 231 + i * 18;
        cv.Line(xt, horizon + 14, xb, H + 1, 0.6, Rgb(108, 106, 100));
    }
    // The gaps of 16, 22 and 30 widen towards the viewer to give depth.
    for (double y : {236.0, 252.0, 274.0, 304.0}) cv.Line(0, y, W, y, 0.6, Rgb(108, 106, 100));
    // Yellow taxi line.
    cv.Line(0, 312, W, 296, 2.0, Rgb(214, 180, 40));

    // The aircraft, silver with its red cheat line, and its shadow.
    // Stretched lengthwise: the side view's fuselage is deepened to hold the
    // gauge, the splash shows the slimmer real proportions.
    const double sx = 1.22, sy = 0.98, ox = 12, oy = 196;
    // Drawn before the transform is set, so the aircraft's scale and offset are applied by hand.
    // Model y 109 is the bottom of the main wheels, which puts the shadow's centre at about 302.8.
    cv.Ellipse(ox + sx * 190, oy + sy * 109, sx * 170, 5, Rgb(60, 60, 58), 0.5);
    cv.SetTransform(sx, sy, ox, oy);
    SideStyle st;
    // Without the cutaway the hull gets windows and a cargo door instead of the black hold, which
    // is meant for a gauge underneath.
    st.cutaway = false;
    st.skinTop = Rgb(226, 229, 234);
    st.skinMid = Rgb(198, 202, 208);
    st.skinBottom = Rgb(112, 116, 124);
    st.outline = Rgb(70, 72, 80);
    st.cheatLine = true;
    DrawTransportSide(cv, st);
    cv.SetTransform(1, 0, 0);

    // Emblem on its black square, the name and the version.
    cv.Rect(10, 10, 110, 110, kBlack);
    // Centres the 103 x 84 emblem in the black square: scaled it is about 94.8 x 77.3, leaving
    // some 2.6 units at each side and 11.4 above and below.
    cv.SetTransform(0.92, 12.6, 21.4);
    DrawEmblem(cv);
    cv.SetTransform(1, 0, 0);
    TextStyle name;
    name.px = 5;
    name.bold = true;
    name.smooth = 2;
    DrawText(cv, 124, 16, "Lastora", name, kBlack);
    TextStyle type;
    type.px = 2;
    type.mono = true;
    DrawText(cv, 126, 70, "Version 1.0", type, kBlack);

    // Credit line.
    TextStyle credit;
    const std::string line = "Design and programming: Havrin Simulations 2002";
    // Measured in the same style as it is drawn, so the line ends 8 units from the right edge. The
    // dark copy, one unit down and right, must come first to serve as a shadow.
    double cw = TextWidth(line, credit);
    DrawText(cv, W - cw - 7, H - 12, line, credit, Rgb(40, 40, 40), 0.6);
    DrawText(cv, W - cw - 8, H - 13, line, credit, kWhite);
    return cv.Resolve();
}

}  // namespace pictures
