#pragma once
#include <windows.h>

#include <string>

// The windows' fonts: "MS Sans Serif" at a character height of 11 pixels
// (8 points) at 96 dpi, scaled by the screen's dpi (Scaling.h). That face
// is a bitmap one: at the heights it does not hold (and where it cannot be
// bold) the text is set in its TrueType twin, or the closest face the
// system has. Fonts live for the run.
struct FontRequest {
    std::string Face;  // empty: the form's face
    int Height = 11;   // character height in pixels at 96 dpi
    bool Bold = false;
    bool Underline = false;
};

HFONT GetFont(const FontRequest& request);
inline HFONT FormFont() {
    return GetFont({});
}

// The first of the faces that the system knows, else the last one.
std::string AvailableFace(std::initializer_list<const char*> faces);
