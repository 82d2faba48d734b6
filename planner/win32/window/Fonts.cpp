#include "Fonts.h"

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "Scaling.h"

namespace {

// The form's face is a bitmap face; its twin, drawn to the same metrics as
// a TrueType face, comes with every Windows since 2000 and sets the form's
// text at the heights the bitmap face does not hold.
constexpr const char* kFormFace = "MS Sans Serif";

int CALLBACK FoundFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceExists(const char* face) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

int CALLBACK FoundDrawnHeight(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD type, LPARAM heights) {
    if (type & RASTER_FONTTYPE) reinterpret_cast<std::set<LONG>*>(heights)->insert(metrics->tmHeight);
    return 1;
}

// The cell heights that a bitmap face is drawn for; none for a face that
// scales. Above them the system may still make a font of a multiple of one,
// each pixel grown into a block, which the face does not hold either.
std::set<LONG> DrawnHeights(const char* face) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    std::set<LONG> heights;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FoundDrawnHeight, reinterpret_cast<LPARAM>(&heights), 0);
    ReleaseDC(nullptr, screen);
    return heights;
}

const std::string& TwinFace() {
    static const std::string face = AvailableFace({"Microsoft Sans Serif", "Tahoma", "Arial"});
    return face;
}

HFONT MakeFont(const std::string& face, int height, bool bold, bool underline) {
    return CreateFontA(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.c_str());
}

TEXTMETRICA MetricsOf(HFONT font) {
    TEXTMETRICA metrics{};
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return metrics;
}

// Whether a font as the system made it holds what was asked: a character
// height within a pixel of the wanted one (the large-font face's 13 pixels
// for 120 dpi's 14 read as the forms always have there), bold where bold was
// asked. A bitmap face holds a few heights only; at any other the system
// takes the nearest smaller one.
bool HoldsRequest(const TEXTMETRICA& made, int wantedHeight, bool bold) {
    const int characterHeight = made.tmHeight - made.tmInternalLeading;
    return std::abs(characterHeight - wantedHeight) <= 1 && (!bold || made.tmWeight >= FW_SEMIBOLD);
}

// The form's face where it is drawn for `height`, else its twin.
HFONT MakeFormFont(int height, bool bold, bool underline) {
    static const std::set<LONG> drawn = DrawnHeights(kFormFace);
    HFONT font = MakeFont(kFormFace, height, bold, underline);
    if (font) {
        const TEXTMETRICA made = MetricsOf(font);
        if (drawn.count(made.tmHeight) && HoldsRequest(made, height, bold)) return font;
        DeleteObject(font);
    }
    return MakeFont(TwinFace(), height, bold, underline);
}

}  // namespace

std::string AvailableFace(std::initializer_list<const char*> faces) {
    const char* last = "";
    for (const char* face : faces) {
        if (FaceExists(face)) return face;
        last = face;
    }
    return last;
}

HFONT GetFont(const FontRequest& request) {
    static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
    auto key = std::make_tuple(request.Face, request.Height, request.Bold, request.Underline);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    const int height = Scaled(request.Height);
    HFONT font = request.Face.empty() ? MakeFormFont(height, request.Bold, request.Underline)
                                      : MakeFont(request.Face, height, request.Bold, request.Underline);
    fonts.emplace(key, font);
    return font;
}
