#pragma once
#include <windows.h>

#include <string>

// The windows' fonts: "MS Sans Serif" at a character height of 11 pixels
// (8 points) at 96 dpi, scaled by the screen's dpi (Scaling.h). That face
// is a bitmap one: at the heights it does not hold (and where it cannot be
// bold) the text is set in its TrueType twin, or the closest face the
// system has that draws what is asked (a bold one for bold text). Fonts
// live for the run.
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

// The font that sets one line of the form's text at `dpi`, letter by letter
// as its face spaces them. Where the form's face is drawn for the screen (96,
// 120 and 144 dpi) that is GetFont(request, dpi) itself. Where the twin
// stands in, the line has the room of its design line: the line in the
// form's face at 96 dpi, its width grown by the scale. A line that the twin
// sets wider is set whole in the twin made narrower, as narrow as it must be
// to fit; a request in another face or size is GetFont's.
HFONT LineFont(const FontRequest& request, const std::string& line, int dpi);

// The first of the faces that the system knows, else the last one.
std::string AvailableFace(std::initializer_list<const char*> faces);
