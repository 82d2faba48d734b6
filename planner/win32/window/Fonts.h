#pragma once
#include <windows.h>

#include <string>
#include <vector>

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

HFONT GetFont(const FontRequest& request, int dpi);
inline HFONT FormFont(int dpi) {
    return GetFont({}, dpi);
}

// Where the form's font (FormFont) sets the characters of a line of `text`
// at `dpi`: each one's advance in the form's face at its design height grown
// by the scale, the rounding carried along, so that the line is its design
// line grown wherever the twin sets it. Empty where the form's face itself is
// drawn for the dpi (its own advances hold), or for a character past '~'.
std::vector<int> GrownAdvances(const std::string& text, int dpi, bool bold = false);

// The first of the faces that the system knows, else the last one.
std::string AvailableFace(std::initializer_list<const char*> faces);
