#include "Scenes.h"

#include <cmath>
#include <string>
#include "PixelFont.h"

namespace pictures {

Image drawSplash(double zoom) {
    const int W = 462, H = 321;
    const double horizon = 214;
    Canvas cv(W, H, 3, kBlack, zoom);
    // Sky, deep blue overhead to hazy near the horizon.
    cv.rect(0, 0, W, horizon + 1, [horizon](double, double y) {
        double t = y / horizon;
        return mix(rgb(38, 92, 178), rgb(168, 202, 234), std::pow(t, 1.3));
    });
    // Soft clouds.
    struct Cloud {
        double x, y, s;
    };
    for (Cloud c : {Cloud{420, 80, 0.7}, Cloud{300, 122, 0.8}, Cloud{60, 160, 0.9}}) {
        for (int i = 0; i < 5; ++i) {
            double dx = (i - 2) * 14 * c.s, dy = (i % 2) * -5 * c.s;
            cv.ellipse(c.x + dx, c.y + dy, 16 * c.s, 8 * c.s, rgb(244, 247, 252), 0.35);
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
        drawText(cv, f.x, f.y, f.s, st, rgb(200, 204, 212), 0.5);
    }

    // Low buildings before the horizon: hangars, offices, a control tower.
    auto building = [&](double x0, double y0, double x1, RGB c) {
        cv.rect(x0, y0, x1, horizon + 2, c);
        cv.rect(x0, y0, x1, y0 + 1.5, mix(c, kWhite, 0.3));
    };
    cv.rect(0, horizon - 3, W, horizon + 2, rgb(96, 122, 92));  // distant tree line
    for (int i = 0; i < 30; ++i) cv.ellipse(8 + i * 16.3, horizon - 3, 10, 4 + (i % 3), rgb(88, 116, 86));
    building(10, 190, 70, rgb(176, 168, 150));
    for (double x = 16; x < 66; x += 9) cv.rect(x, 198, x + 5, 202, rgb(92, 110, 132));
    // Arched hangars.
    auto hangar = [&](double x0, double x1, double yTop, RGB c) {
        Path p{{x0, horizon + 2}, {x0, yTop + 8}};
        bez(p, {x0 + (x1 - x0) * 0.2, yTop}, {x1 - (x1 - x0) * 0.2, yTop}, {x1, yTop + 8});
        p.push_back({x1, horizon + 2});
        cv.fill(p, [c, yTop](double, double y) { return mix(mix(c, kWhite, 0.25), c, (y - yTop) / 14); });
        cv.rect(x0 + 6, yTop + 14, x1 - 6, horizon + 2, mix(c, kBlack, 0.35));
        for (double x = x0 + 6; x < x1 - 6; x += 8) cv.line(x, yTop + 14, x, horizon + 2, 0.5, mix(c, kBlack, 0.5));
    };
    hangar(74, 160, 180, rgb(150, 156, 160));
    hangar(164, 236, 186, rgb(140, 146, 150));
    building(240, 196, 300, rgb(190, 178, 156));
    for (double x = 246; x < 296; x += 8) cv.rect(x, 202, x + 5, 206, rgb(92, 110, 132));
    // Control tower.
    cv.rect(312, 168, 322, horizon + 2, rgb(200, 196, 186));
    cv.rect(306, 160, 328, 170, rgb(60, 84, 100));
    cv.rect(305, 157, 329, 160.5, rgb(120, 120, 124));
    cv.rect(306, 170, 328, 171.5, rgb(150, 150, 150));
    building(330, 194, 400, rgb(172, 164, 146));
    hangar(404, 470, 184, rgb(146, 152, 156));

    // Airfield: grass strip, then the concrete apron.
    cv.rect(0, horizon + 1, W, horizon + 14,
            [horizon](double, double y) { return mix(rgb(118, 146, 86), rgb(96, 128, 70), (y - horizon) / 13); });
    cv.rect(0, horizon + 13, W, H, [horizon](double, double y) {
        return mix(rgb(160, 158, 150), rgb(124, 122, 116), (y - horizon - 13) / (321 - horizon - 13));
    });
    // Expansion joints running towards the horizon.
    for (int i = -8; i <= 16; ++i) {
        double xb = 231 + i * 70, xt = 231 + i * 18;
        cv.line(xt, horizon + 14, xb, H + 1, 0.6, rgb(108, 106, 100));
    }
    for (double y : {236.0, 252.0, 274.0, 304.0}) cv.line(0, y, W, y, 0.6, rgb(108, 106, 100));
    // Yellow taxi line.
    cv.line(0, 312, W, 296, 2.0, rgb(214, 180, 40));

    // The aircraft, silver with its red cheat line, and its shadow.
    // Stretched lengthwise: the side view's fuselage is deepened to hold the
    // gauge, the splash shows the slimmer real proportions.
    const double sx = 1.22, sy = 0.98, ox = 12, oy = 196;
    cv.ellipse(ox + sx * 190, oy + sy * 109, sx * 170, 5, rgb(60, 60, 58), 0.5);
    cv.setTransform(sx, sy, ox, oy);
    SideStyle st;
    st.cutaway = false;
    st.skinTop = rgb(226, 229, 234);
    st.skinMid = rgb(198, 202, 208);
    st.skinBottom = rgb(112, 116, 124);
    st.outline = rgb(70, 72, 80);
    st.cheatLine = true;
    drawTransportSide(cv, st);
    cv.setTransform(1, 0, 0);

    // Emblem on its black square, the name and the version.
    cv.rect(10, 10, 110, 110, kBlack);
    cv.setTransform(0.92, 12.6, 21.4);
    drawEmblem(cv);
    cv.setTransform(1, 0, 0);
    TextStyle name;
    name.px = 5;
    name.bold = true;
    name.smooth = 2;
    drawText(cv, 124, 16, "Lastora", name, kBlack);
    TextStyle type;
    type.px = 2;
    type.mono = true;
    drawText(cv, 126, 70, "Version 1.0", type, kBlack);

    // Credit line.
    TextStyle credit;
    const std::string line = "Design and programming: Havrin Simulations 2002";
    double cw = textWidth(line, credit);
    drawText(cv, W - cw - 7, H - 12, line, credit, rgb(40, 40, 40), 0.6);
    drawText(cv, W - cw - 8, H - 13, line, credit, kWhite);
    return cv.resolve();
}

}  // namespace pictures
