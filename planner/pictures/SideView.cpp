#include "Scenes.h"

#include <cmath>

namespace pictures {
namespace {

// Cylinder shading: a highlight just below the top, darkening to the belly.
Shader SkinShader(const SideStyle& st, double yTop, double yBottom) {
    return [st, yTop, yBottom](double x, double y) {
        double t = (y - yTop) / (yBottom - yTop);
        RGB hl = Mix(st.skinTop, kWhite, 0.3);
        RGB c = t < 0.2   ? Mix(st.skinTop, hl, t / 0.2)
                : t < 0.4 ? Mix(hl, st.skinMid, (t - 0.2) / 0.2)
                          : Mix(st.skinMid, st.skinBottom, (t - 0.4) / 0.6);
        if (st.cheatLine && x > 12 && y >= 50.5 && y <= 55.5) c = y < 51.5 ? Rgb(230, 60, 60) : st.cheat;
        return c;
    };
}

Path FuselagePath() {
    Path p{{10, 70}};
    Bez(p, {11, 56}, {22, 44}, {36, 38.5});
    Bez(p, {44, 34.5}, {52, 31.5}, {62, 31});
    p.push_back({262, 30});
    p.push_back({338, 25.5});
    p.push_back({354, 26.5});
    p.push_back({355.5, 35});
    Bez(p, {318, 58}, {272, 94}, {228, 95});
    p.push_back({62, 95});
    Bez(p, {34, 95}, {14, 87}, {10, 70});
    return p;
}

// One engine seen from the side: nacelle hanging under the wing, spinner
// and a turning propeller. (dx, dy) shifts it; shade darkens the far engine.
void DrawEngineSide(Canvas& cv, const SideStyle& st, double dx, double dy, double shade) {
    RGB top = Mix(Mix(st.skinTop, kWhite, 0.25), st.skinBottom, shade);
    RGB bot = Mix(st.skinBottom, Rgb(70, 70, 76), shade);
    Path n{{92, 24}};
    n.push_back({118, 21.5});
    n.push_back({186, 22.5});
    Bez(n, {176, 30}, {166, 35}, {150, 36.5});
    n.push_back({112, 38.5});
    Bez(n, {98, 38.8}, {91.5, 37}, {91.5, 33});
    Bez(n, {91.5, 28}, {91.6, 25.5}, {92, 24});
    n = Translate(n, dx, dy);
    Shader s = [top, bot, dy](double, double y) { return Mix(top, bot, (y - 21 - dy) / 18); };
    cv.Fill(n, s);
    cv.Stroke(n, 0.9, st.outline, true);
    RGB seam = Mix(top, st.outline, 0.45);
    cv.Line(104 + dx, 22 + dy, 104 + dx, 38.4 + dy, 0.6, seam);  // cowling joint
    cv.Line(128 + dx, 21.8 + dy, 128 + dx, 37.6 + dy, 0.6, seam);
    // Chin air intake and exhaust stub.
    cv.Ellipse(97 + dx, 37.4 + dy, 4.5, 1.5, Mix(st.outline, kBlack, 0.3));
    cv.Fill(Translate(Path{{136, 35.6}, {150, 34.6}, {150, 37.2}, {136, 38.0}}, dx, dy), Mix(bot, kBlack, 0.4));
    // Spinner.
    Path sp{{92, 25}};
    Bez(sp, {86, 25.8}, {82.5, 29}, {81.5, 31});
    Bez(sp, {82.5, 33}, {86, 36.4}, {92, 37});
    sp = Translate(sp, dx, dy);
    cv.Fill(sp, Mix(top, kWhite, 0.3));
    cv.Stroke(sp, 0.8, st.outline, true);
    // Turning propeller: a faint disc with two blades caught mid-turn.
    double cx = 88.5 + dx, cy = 31 + dy, ry = 15.5;
    cv.Ellipse(cx, cy, 2.8, ry, Rgb(96, 98, 106), 0.45);
    RGB blade{60, 62, 68};
    cv.Fill(Path{{cx - 1.5, cy - 3}, {cx - 1.0, cy - ry + 0.6}, {cx + 1.0, cy - ry + 0.4}, {cx + 1.5, cy - 3}}, blade);
    cv.Fill(Path{{cx - 1.5, cy + 3}, {cx - 1.0, cy + ry * 0.7}, {cx + 1.0, cy + ry * 0.7}, {cx + 1.5, cy + 3}}, blade);
}

void DrawCrate(Canvas& cv, double x0, double y0, double x1, double y1, bool brace) {
    const RGB wood{196, 148, 84};
    const RGB dark{150, 104, 52};
    const double w = 1.6;
    cv.Stroke(
        Path{{x0 + w / 2, y0 + w / 2}, {x1 - w / 2, y0 + w / 2}, {x1 - w / 2, y1 - w / 2}, {x0 + w / 2, y1 - w / 2}}, w,
        wood, true);
    // Corner posts and a brace mark the boxes as wooden crates.
    cv.Rect(x0, y0, x0 + 2.6, y1, wood);
    cv.Rect(x1 - 2.6, y0, x1, y1, wood);
    if (brace) cv.Line(x0 + 2.6, y1 - 1.2, x1 - 2.6, y0 + 1.2, 1.2, dark);
}

}  // namespace

// Model space is the 367 x 111 side-view picture, nose to the left.
void DrawTransportSide(Canvas& cv, const SideStyle& st) {
    // Fin first, so the fuselage skin covers its root.
    Path fin{{276, 31}, {322, 4.5}, {347, 3.5}, {353, 27}, {345, 31}};
    Shader finShade = [st](double x, double) { return Mix(st.skinTop, st.skinMid, (x - 280) / 70); };
    cv.Fill(fin, finShade);
    cv.Stroke(Path{{276, 31}, {322, 4.5}, {347, 3.5}, {353, 27}}, 1.0, st.outline, false);
    cv.Line(336.5, 5.5, 341.5, 27, 0.7, Mix(st.outline, st.skinMid, 0.4));  // rudder hinge

    Path fus = FuselagePath();
    cv.Fill(fus, SkinShader(st, 30, 95));
    cv.Stroke(fus, 1.1, st.outline, true);

    // Dorsal fillet blends the fin into the fuselage.
    Path fillet{{262, 30.5}, {300, 21}, {306, 28}};
    cv.Fill(fillet, finShade);
    cv.Line(262, 30.3, 300, 21.5, 0.9, st.outline);

    // Frame lines.
    RGB panel = Mix(st.skinMid, st.outline, 0.35);
    for (double x : {276.0, 300.0}) {
        double yb = x < 280 ? 79 : 68;
        cv.Line(x, 32, x, yb, 0.6, panel);
    }
    // Rear loading ramp seam along the upswept belly.
    cv.Line(252, 91.5, 318, 58, 0.7, panel);

    if (st.cutaway) {
        // The open hold: pure black, so the gauge underneath (56,40 to
        // 281,89) shows through; it stays inside that rectangle.
        Path hold{{60, 46}, {270, 46}, {270, 66}, {250, 88}, {60, 88}};
        cv.Stroke(hold, 3.2, Mix(st.skinMid, kWhite, 0.45), true);  // cut edge of the skin
        cv.Fill(hold, kBlack);
        // Floor beams under the hold.
        cv.Rect(59, 88, 251, 90, Rgb(112, 112, 118));
        // Crates, left and right of the middle where the percentage is shown.
        DrawCrate(cv, 66, 66, 93, 88, true);
        DrawCrate(cv, 95, 71, 120, 88, false);
        DrawCrate(cv, 69, 51, 91, 66, false);
        DrawCrate(cv, 122, 76, 142, 88, true);
        DrawCrate(cv, 191, 67, 217, 88, true);
        DrawCrate(cv, 219, 59, 241, 88, false);
        DrawCrate(cv, 194, 53, 214, 67, false);
    } else {
        // Cargo door seams and a row of small windows in the cheat line.
        for (double x = 76; x <= 250; x += 22) cv.Ellipse(x, 48, 1.9, 2.1, Rgb(52, 62, 82));
        cv.Stroke(RoundRect(232, 56, 252, 86, 2), 0.7, panel, true);
    }

    // Landing gear sponson and wheels.
    Path spon{{136, 99}};
    Bez(spon, {136, 93}, {142, 89}, {156, 88.5});
    spon.push_back({222, 88.5});
    Bez(spon, {233, 89}, {240, 93}, {241, 99});
    Shader sponShade = [st](double, double y) { return Mix(st.skinMid, st.skinBottom, (y - 88) / 12); };
    cv.Fill(spon, sponShade);
    cv.Stroke(spon, 1.0, st.outline, true);
    for (double x : {171.0, 203.0}) {
        cv.Ellipse(x, 102, 7, 7, Rgb(48, 48, 52));
        cv.Ellipse(x, 102, 3.2, 3.2, Rgb(150, 150, 156));
        cv.Ellipse(x, 102, 1.2, 1.2, Rgb(90, 90, 96));
    }
    cv.Line(50, 92, 50, 101, 2.2, Rgb(110, 110, 116));
    cv.Ellipse(50, 103.5, 5.2, 5.2, Rgb(48, 48, 52));
    cv.Ellipse(50, 103.5, 2.2, 2.2, Rgb(150, 150, 156));

    // Horizontal tail, edge on.
    Path stab{{300, 30.5}};
    stab.push_back({352, 27.6});
    stab.push_back({364, 28.4});
    stab.push_back({364, 31});
    stab.push_back({352, 32});
    stab.push_back({300, 33});
    cv.Fill(stab, Mix(st.skinMid, st.skinBottom, 0.25));
    cv.Stroke(stab, 0.8, st.outline, true);

    // Far engines (outboard, higher thanks to the dihedral), then the wing
    // seen edge on above its root fairing, then the near engines.
    DrawEngineSide(cv, st, -8, -5, 0.3);
    Path fair{{100, 31}};
    Bez(fair, {112, 24}, {140, 23}, {170, 22.5});
    fair.push_back({206, 23});
    Bez(fair, {214, 25}, {220, 28}, {224, 31});
    cv.Fill(fair, SkinShader(st, 21, 40));
    cv.Stroke(fair, 0.9, st.outline, false);
    Path wing{{114, 20}};
    Bez(wing, {114, 17.2}, {119, 15.8}, {130, 15.8});
    wing.push_back({204, 18.4});
    wing.push_back({204, 20.2});
    wing.push_back({130, 23.8});
    Bez(wing, {119, 23.8}, {114, 22.6}, {114, 20});
    cv.Fill(wing, [st](double, double y) { return Mix(Mix(st.skinTop, kWhite, 0.4), st.skinMid, (y - 16) / 8); });
    cv.Stroke(wing, 0.9, st.outline, true);
    DrawEngineSide(cv, st, 0, 0, 0.0);

    // Cockpit windows along the upper nose.
    RGB glass{44, 58, 84};
    RGB glint{120, 146, 182};
    Path w1{{21.5, 50.0}, {28.5, 43.4}, {32.5, 46.2}, {26.5, 52.0}};
    Path w2{{30.5, 42.2}, {39.5, 37.6}, {42.0, 41.2}, {34.5, 44.8}};
    Path w3{{41.5, 36.8}, {51.5, 33.4}, {52.5, 37.2}, {44.0, 40.2}};
    for (const Path* w : {&w1, &w2, &w3}) {
        cv.Fill(*w, glass);
        cv.Stroke(*w, 0.6, st.outline, true);
    }
    cv.Line(28.5, 44.5, 25, 48.6, 0.7, glint);
    cv.Line(38.5, 38.8, 34, 41.2, 0.7, glint);
    // Crew door with its porthole, nose radome seam, tail windows.
    cv.Stroke(RoundRect(42, 55, 55, 83, 2), 0.7, panel, true);
    cv.Ellipse(48.5, 61, 2.3, 2.3, glass);
    cv.Line(19, 50, 17, 88, 0.6, panel);
    cv.Ellipse(280, 46, 1.9, 2.1, glass);
    cv.Ellipse(292, 44.5, 1.9, 2.1, glass);
    // Anti-collision beacon on the fuselage top.
    cv.Ellipse(238, 29.4, 1.8, 1.4, Rgb(210, 40, 40));
}

Image DrawSideView(double zoom) {
    Canvas cv(367, 111, 4, kSilver, zoom);
    DrawTransportSide(cv, SideStyle{});
    Image img = cv.Resolve(true);
    img.At(0, img.h - 1) = kBlack;  // the bottom-left pixel names the transparent colour
    return img;
}

}  // namespace pictures
