#pragma once
#include <windows.h>

// A design colour behind text (the group boxes' silver) gives way to the
// user's colour scheme when the system's high-contrast mode is on, or when the
// scheme's text colour stands below 3:1 against it: Wine never reports the
// mode, and a user may choose dark colours without it. Asked at each
// painting, so a change of scheme shows at the repaint it brings.
bool SchemeWinsOver(COLORREF designBackground);

// The brush behind a box's text: its design colour, or the scheme's face.
HBRUSH BoxBackground(COLORREF design);

// A link's text colour on `ground`: the design's blue, unless the scheme must
// win (high contrast, or the blue below 3:1 on the ground); then the scheme's
// hyperlink colour, or its text colour where that reads no better.
COLORREF LinkColour(COLORREF design, COLORREF ground);
