#pragma once
#include <windows.h>

// A design colour behind text (the group boxes' silver) gives way to the
// user's colour scheme when the system's high-contrast mode is on, or when the
// scheme's text colour stands below 3:1 against it: Wine never reports the
// mode, and a user may choose dark colours without it. Asked at each
// painting, so a change of scheme shows at the repaint it brings.
bool SchemeWinsOver(COLORREF designBackground);

// A ground and the text colour that belongs on it, always taken as a pair:
// a scheme may make its window text light and its button face light too.
struct Ground {
    HBRUSH brush;
    COLORREF text;
};

// The scheme's button face with its button text: the forms' own ground.
Ground FaceGround();

// Behind a box's text: its design colour with the design's text, the
// scheme's window text (the forms' fonts keep the default colour), or the
// scheme's face with its button text where the scheme must win.
Ground BoxGround(COLORREF design);

// A link's text colour on `ground`: the design's blue, unless the scheme must
// win (high contrast, or the blue below 3:1 on the ground); then the scheme's
// hyperlink colour, or the ground's own text colour where that reads no better.
COLORREF LinkColour(COLORREF design, COLORREF ground, COLORREF groundText);
