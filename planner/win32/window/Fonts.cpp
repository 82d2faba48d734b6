#include "Fonts.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "Scaling.h"

namespace {

// Where the form's face at its design height (11 pixels, 96 dpi) advances
// after each character from ' ' to '~'; bold advances a pixel more. Screens
// above 144 dpi have only the large-font face, so the design line cannot be
// measured there.
constexpr int kDesignHeight = 11;
constexpr unsigned char kFirstMeasured = ' ', kLastMeasured = '~';
constexpr int kDesignAdvances[kLastMeasured - kFirstMeasured + 1] = {
    3,  3, 5, 7, 6, 8, 6, 2, 3, 3, 4, 6, 3, 3, 3, 5, 6, 6, 6, 6, 6, 6, 6, 6,  6, 6, 3, 3, 6, 6, 6, 6,
    11, 7, 7, 7, 8, 7, 6, 8, 8, 3, 5, 7, 6, 9, 8, 8, 7, 8, 8, 7, 7, 8, 7, 11, 7, 7, 7, 3, 5, 3, 6, 6,
    3,  6, 6, 6, 6, 6, 3, 6, 6, 2, 2, 6, 2, 8, 6, 6, 6, 6, 3, 5, 3, 6, 6, 8,  5, 5, 5, 4, 2, 4, 7};

// The design advances of a line's characters; empty when one lies outside the table.
std::vector<int> DesignAdvances(const std::string& text, bool bold) {
    std::vector<int> advances;
    for (unsigned char c : text) {
        if (c < kFirstMeasured || c > kLastMeasured) return {};
        advances.push_back(kDesignAdvances[c - kFirstMeasured] + (bold ? 1 : 0));
    }
    return advances;
}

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

HFONT MakeFont(const std::string& face, int height, bool bold, bool underline, int width = 0) {
    return CreateFontA(-height, width, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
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

// The form's face at `height` where it is drawn for it, else nullptr.
HFONT DrawnFormFont(int height, bool bold, bool underline) {
    static const std::set<LONG> drawn = DrawnHeights(kFormFace);
    HFONT font = MakeFont(kFormFace, height, bold, underline);
    if (!font) return nullptr;
    const TEXTMETRICA made = MetricsOf(font);
    if (drawn.count(made.tmHeight) && HoldsRequest(made, height, bold)) return font;
    DeleteObject(font);
    return nullptr;
}

// How wide a font sets a line.
int LineWidth(HFONT font, const std::string& line) {
    SIZE size{};
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    GetTextExtentPoint32A(screen, line.c_str(), static_cast<int>(line.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size.cx;
}

// The twin set as wide as the form's face at its design height, grown: a
// face standing in where the twin is missing (Tahoma, or a test system's)
// sets text up to a tenth wider, and the forms leave their texts little room.
HFONT MakeTwinFont(int designHeight, int height, bool bold, bool underline) {
    HFONT twin = MakeFont(TwinFace(), height, bold, underline);
    static const std::string kSample = "Cargo and fuel weight in lbs: 0123456789";
    if (!twin || designHeight != kDesignHeight) return twin;
    int designWidth = 0;
    for (int advance : DesignAdvances(kSample, bold)) designWidth += advance;
    const double wanted = static_cast<double>(designWidth) * height / designHeight;
    const int got = LineWidth(twin, kSample);
    const LONG average = MetricsOf(twin).tmAveCharWidth;
    if (got <= 0 || average <= 0) return twin;
    DeleteObject(twin);
    return MakeFont(TwinFace(), height, bold, underline, static_cast<int>(std::lround(average * wanted / got)));
}

// The form's face where it is drawn for `height`, else its twin.
HFONT MakeFormFont(int designHeight, int height, bool bold, bool underline) {
    if (HFONT drawn = DrawnFormFont(height, bold, underline)) return drawn;
    return MakeTwinFont(designHeight, height, bold, underline);
}

}  // namespace

std::vector<int> GrownAdvances(const std::string& text, int dpi, bool bold) {
    // Whether the form's face is drawn for the dpi's height, asked once a dpi.
    static std::map<int, bool> drawnFor;
    auto found = drawnFor.find(dpi);
    if (found == drawnFor.end()) {
        HFONT font = DrawnFormFont(Scaled(kDesignHeight, dpi), false, false);
        if (font) DeleteObject(font);
        found = drawnFor.emplace(dpi, font != nullptr).first;
    }
    if (found->second) return {};
    std::vector<int> advances = DesignAdvances(text, bold);
    int designX = 0, grownX = 0;
    for (int& advance : advances) {
        designX += advance;
        const int next = Scaled(designX, dpi);
        advance = next - grownX;
        grownX = next;
    }
    return advances;
}

std::string AvailableFace(std::initializer_list<const char*> faces) {
    const char* last = "";
    for (const char* face : faces) {
        if (FaceExists(face)) return face;
        last = face;
    }
    return last;
}

HFONT GetFont(const FontRequest& request, int dpi) {
    static std::map<std::tuple<std::string, int, bool, bool, int>, HFONT> fonts;
    auto key = std::make_tuple(request.Face, request.Height, request.Bold, request.Underline, dpi);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    const int height = Scaled(request.Height, dpi);
    HFONT font = request.Face.empty() ? MakeFormFont(request.Height, height, request.Bold, request.Underline)
                                      : MakeFont(request.Face, height, request.Bold, request.Underline);
    fonts.emplace(key, font);
    return font;
}
