#include "Scenes.h"

#include <cmath>

namespace pictures {
namespace {

// Cylinder shading: a highlight just below the top, darkening to the belly.
Shader skinShader(const SideStyle& st, double yTop, double yBottom) {
    return [st, yTop, yBottom](double x, double y) {
        double t = (y - yTop) / (yBottom - yTop);
        RGB hl = mix(st.skinTop, kWhite, 0.3);
        RGB c = t < 0.2   ? mix(st.skinTop, hl, t / 0.2)
                : t < 0.4 ? mix(hl, st.skinMid, (t - 0.2) / 0.2)
                          : mix(st.skinMid, st.skinBottom, (t - 0.4) / 0.6);
        if (st.cheatLine && x > 12 && y >= 50.5 && y <= 55.5) c = y < 51.5 ? rgb(230, 60, 60) : st.cheat;
        return c;
    };
}

Path fuselagePath() {
    Path p{{10, 70}};
    bez(p, {11, 56}, {22, 44}, {36, 38.5});
    bez(p, {44, 34.5}, {52, 31.5}, {62, 31});
    p.push_back({262, 30});
    p.push_back({338, 25.5});
    p.push_back({354, 26.5});
    p.push_back({355.5, 35});
    bez(p, {318, 58}, {272, 94}, {228, 95});
    p.push_back({62, 95});
    bez(p, {34, 95}, {14, 87}, {10, 70});
    return p;
}

// One engine seen from the side: nacelle hanging under the wing, spinner
// and a turning propeller. (dx, dy) shifts it; shade darkens the far engine.
void drawEngineSide(Canvas& cv, const SideStyle& st, double dx, double dy, double shade) {
    RGB top = mix(mix(st.skinTop, kWhite, 0.25), st.skinBottom, shade);
    RGB bot = mix(st.skinBottom, rgb(70, 70, 76), shade);
    Path n{{92, 24}};
    n.push_back({118, 21.5});
    n.push_back({186, 22.5});
    bez(n, {176, 30}, {166, 35}, {150, 36.5});
    n.push_back({112, 38.5});
    bez(n, {98, 38.8}, {91.5, 37}, {91.5, 33});
    bez(n, {91.5, 28}, {91.6, 25.5}, {92, 24});
    n = translate(n, dx, dy);
    Shader s = [top, bot, dy](double, double y) { return mix(top, bot, (y - 21 - dy) / 18); };
    cv.fill(n, s);
    cv.stroke(n, 0.9, st.outline, true);
    RGB seam = mix(top, st.outline, 0.45);
    cv.line(104 + dx, 22 + dy, 104 + dx, 38.4 + dy, 0.6, seam);  // cowling joint
    cv.line(128 + dx, 21.8 + dy, 128 + dx, 37.6 + dy, 0.6, seam);
    // Chin air intake and exhaust stub.
    cv.ellipse(97 + dx, 37.4 + dy, 4.5, 1.5, mix(st.outline, kBlack, 0.3));
    cv.fill(translate(Path{{136, 35.6}, {150, 34.6}, {150, 37.2}, {136, 38.0}}, dx, dy), mix(bot, kBlack, 0.4));
    // Spinner.
    Path sp{{92, 25}};
    bez(sp, {86, 25.8}, {82.5, 29}, {81.5, 31});
    bez(sp, {82.5, 33}, {86, 36.4}, {92, 37});
    sp = translate(sp, dx, dy);
    cv.fill(sp, mix(top, kWhite, 0.3));
    cv.stroke(sp, 0.8, st.outline, true);
    // Turning propeller: a faint disc with two blades caught mid-turn.
    double cx = 88.5 + dx, cy = 31 + dy, ry = 15.5;
    cv.ellipse(cx, cy, 2.8, ry, rgb(96, 98, 106), 0.45);
    RGB blade{60, 62, 68};
    cv.fill(Path{{cx - 1.5, cy - 3}, {cx - 1.0, cy - ry + 0.6}, {cx + 1.0, cy - ry + 0.4}, {cx + 1.5, cy - 3}}, blade);
    cv.fill(Path{{cx - 1.5, cy + 3}, {cx - 1.0, cy + ry * 0.7}, {cx + 1.0, cy + ry * 0.7}, {cx + 1.5, cy + 3}}, blade);
}

void drawCrate(Canvas& cv, double x0, double y0, double x1, double y1, bool brace) {
    const RGB wood{196, 148, 84};
    const RGB dark{150, 104, 52};
    const double w = 1.6;
    cv.stroke(
        Path{{x0 + w / 2, y0 + w / 2}, {x1 - w / 2, y0 + w / 2}, {x1 - w / 2, y1 - w / 2}, {x0 + w / 2, y1 - w / 2}}, w,
        wood, true);
    // Corner posts and a brace mark the boxes as wooden crates.
    cv.rect(x0, y0, x0 + 2.6, y1, wood);
    cv.rect(x1 - 2.6, y0, x1, y1, wood);
    if (brace) cv.line(x0 + 2.6, y1 - 1.2, x1 - 2.6, y0 + 1.2, 1.2, dark);
}

}  // namespace

// Model space is the 367 x 111 side-view picture, nose to the left.
void drawTransportSide(Canvas& cv, const SideStyle& st) {
    // Fin first, so the fuselage skin covers its root.
    Path fin{{276, 31}, {322, 4.5}, {347, 3.5}, {353, 27}, {345, 31}};
    Shader finShade = [st](double x, double) { return mix(st.skinTop, st.skinMid, (x - 280) / 70); };
    cv.fill(fin, finShade);
    cv.stroke(Path{{276, 31}, {322, 4.5}, {347, 3.5}, {353, 27}}, 1.0, st.outline, false);
    cv.line(336.5, 5.5, 341.5, 27, 0.7, mix(st.outline, st.skinMid, 0.4));  // rudder hinge

    Path fus = fuselagePath();
    cv.fill(fus, skinShader(st, 30, 95));
    cv.stroke(fus, 1.1, st.outline, true);

    // Dorsal fillet blends the fin into the fuselage.
    Path fillet{{262, 30.5}, {300, 21}, {306, 28}};
    cv.fill(fillet, finShade);
    cv.line(262, 30.3, 300, 21.5, 0.9, st.outline);

    // Frame lines.
    RGB panel = mix(st.skinMid, st.outline, 0.35);
    for (double x : {276.0, 300.0}) {
        double yb = x < 280 ? 79 : 68;
        cv.line(x, 32, x, yb, 0.6, panel);
    }
    // Rear loading ramp seam along the upswept belly.
    cv.line(252, 91.5, 318, 58, 0.7, panel);

    if (st.cutaway) {
        // The open hold: pure black, so the gauge underneath (56,40 to
        // 281,89) shows through; it stays inside that rectangle.
        Path hold{{60, 46}, {270, 46}, {270, 66}, {250, 88}, {60, 88}};
        cv.stroke(hold, 3.2, mix(st.skinMid, kWhite, 0.45), true);  // cut edge of the skin
        cv.fill(hold, kBlack);
        // Floor beams under the hold.
        cv.rect(59, 88, 251, 90, rgb(112, 112, 118));
        // Crates, left and right of the middle where the percentage is shown.
        drawCrate(cv, 66, 66, 93, 88, true);
        drawCrate(cv, 95, 71, 120, 88, false);
        drawCrate(cv, 69, 51, 91, 66, false);
        drawCrate(cv, 122, 76, 142, 88, true);
        drawCrate(cv, 191, 67, 217, 88, true);
        drawCrate(cv, 219, 59, 241, 88, false);
        drawCrate(cv, 194, 53, 214, 67, false);
    } else {
        // Cargo door seams and a row of small windows in the cheat line.
        for (double x = 76; x <= 250; x += 22) cv.ellipse(x, 48, 1.9, 2.1, rgb(52, 62, 82));
        cv.stroke(roundRect(232, 56, 252, 86, 2), 0.7, panel, true);
    }

    // Landing gear sponson and wheels.
    Path spon{{136, 99}};
    bez(spon, {136, 93}, {142, 89}, {156, 88.5});
    spon.push_back({222, 88.5});
    bez(spon, {233, 89}, {240, 93}, {241, 99});
    Shader sponShade = [st](double, double y) { return mix(st.skinMid, st.skinBottom, (y - 88) / 12); };
    cv.fill(spon, sponShade);
    cv.stroke(spon, 1.0, st.outline, true);
    for (double x : {171.0, 203.0}) {
        cv.ellipse(x, 102, 7, 7, rgb(48, 48, 52));
        cv.ellipse(x, 102, 3.2, 3.2, rgb(150, 150, 156));
        cv.ellipse(x, 102, 1.2, 1.2, rgb(90, 90, 96));
    }
    cv.line(50, 92, 50, 101, 2.2, rgb(110, 110, 116));
    cv.ellipse(50, 103.5, 5.2, 5.2, rgb(48, 48, 52));
    cv.ellipse(50, 103.5, 2.2, 2.2, rgb(150, 150, 156));

    // Horizontal tail, edge on.
    Path stab{{300, 30.5}};
    stab.push_back({352, 27.6});
    stab.push_back({364, 28.4});
    stab.push_back({364, 31});
    stab.push_back({352, 32});
    stab.push_back({300, 33});
    cv.fill(stab, mix(st.skinMid, st.skinBottom, 0.25));
    cv.stroke(stab, 0.8, st.outline, true);

    // Far engines (outboard, higher thanks to the dihedral), then the wing
    // seen edge on above its root fairing, then the near engines.
    drawEngineSide(cv, st, -8, -5, 0.3);
    Path fair{{100, 31}};
    bez(fair, {112, 24}, {140, 23}, {170, 22.5});
    fair.push_back({206, 23});
    bez(fair, {214, 25}, {220, 28}, {224, 31});
    cv.fill(fair, skinShader(st, 21, 40));
    cv.stroke(fair, 0.9, st.outline, false);
    Path wing{{114, 20}};
    bez(wing, {114, 17.2}, {119, 15.8}, {130, 15.8});
    wing.push_back({204, 18.4});
    wing.push_back({204, 20.2});
    wing.push_back({130, 23.8});
    bez(wing, {119, 23.8}, {114, 22.6}, {114, 20});
    cv.fill(wing, [st](double, double y) { return mix(mix(st.skinTop, kWhite, 0.4), st.skinMid, (y - 16) / 8); });
    cv.stroke(wing, 0.9, st.outline, true);
    drawEngineSide(cv, st, 0, 0, 0.0);

    // Cockpit windows along the upper nose.
    RGB glass{44, 58, 84};
    RGB glint{120, 146, 182};
    Path w1{{21.5, 50.0}, {28.5, 43.4}, {32.5, 46.2}, {26.5, 52.0}};
    Path w2{{30.5, 42.2}, {39.5, 37.6}, {42.0, 41.2}, {34.5, 44.8}};
    Path w3{{41.5, 36.8}, {51.5, 33.4}, {52.5, 37.2}, {44.0, 40.2}};
    for (const Path* w : {&w1, &w2, &w3}) {
        cv.fill(*w, glass);
        cv.stroke(*w, 0.6, st.outline, true);
    }
    cv.line(28.5, 44.5, 25, 48.6, 0.7, glint);
    cv.line(38.5, 38.8, 34, 41.2, 0.7, glint);
    // Crew door with its porthole, nose radome seam, tail windows.
    cv.stroke(roundRect(42, 55, 55, 83, 2), 0.7, panel, true);
    cv.ellipse(48.5, 61, 2.3, 2.3, glass);
    cv.line(19, 50, 17, 88, 0.6, panel);
    cv.ellipse(280, 46, 1.9, 2.1, glass);
    cv.ellipse(292, 44.5, 1.9, 2.1, glass);
    // Anti-collision beacon on the fuselage top.
    cv.ellipse(238, 29.4, 1.8, 1.4, rgb(210, 40, 40));
}

Image drawSideView(double zoom) {
    Canvas cv(367, 111, 4, kSilver, zoom);
    drawTransportSide(cv, SideStyle{});
    Image img = cv.resolve(true);
    img.at(0, img.h - 1) = kBlack;  // the bottom-left pixel names the transparent colour
    return img;
}

}  // namespace pictures
