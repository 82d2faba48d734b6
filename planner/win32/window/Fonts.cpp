#include "Fonts.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <vector>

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

// How wide the form's face sets a line at its design height; 0 when a
// character lies outside the table.
int DesignWidth(const std::string& text, bool bold) {
    int width = 0;
    for (unsigned char c : text) {
        if (c < kFirstMeasured || c > kLastMeasured) return 0;
        width += kDesignAdvances[c - kFirstMeasured] + (bold ? 1 : 0);
    }
    return width;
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

int CALLBACK FoundScalableFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM faces) {
    if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != '@')
        reinterpret_cast<std::set<std::string>*>(faces)->insert(font->lfFaceName);
    return 1;
}

// Every TrueType face the system has, by name.
std::set<std::string> ScalableFaces() {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::set<std::string> faces;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FoundScalableFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, screen);
    return faces;
}

HFONT MakeFont(const std::string& face, int height, bool bold, bool underline, int width = 0,
               BYTE family = FF_DONTCARE) {
    return CreateFontA(-height, width, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | family, face.c_str());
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

// How much ink a font puts down for a line, black on white: the sum of each
// pixel's darkness, 0 to 1.
double InkOf(HFONT font, const std::string& line) {
    const TEXTMETRICA metrics = MetricsOf(font);
    const int width = LineWidth(font, line) + 2 * metrics.tmAveCharWidth + 4, height = metrics.tmHeight + 4;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    double ink = 0;
    if (bitmap && bits) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, metrics.tmAveCharWidth + 2, 2, line.c_str(), static_cast<int>(line.size()));
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int i = 0; i < width * height; ++i) ink += (255 - static_cast<int>(pixels[i] & 0xFF)) / 255.0;
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// Whether a face draws bold letters at `height`: heavier strokes than its
// regular ones, by a fifth at least. Asked for bold, a face may say it is
// and still draw its regular letters, only spaced wider (Wine's Tahoma above
// 11 pixels).
bool DrawsBold(const std::string& face, int height) {
    static const std::string kSample = "Cargo Weight: 11442 lbs = 5189 kg";
    HFONT regular = MakeFont(face, height, false, false), bold = MakeFont(face, height, true, false);
    const bool drawn = regular && bold && MetricsOf(bold).tmWeight >= FW_SEMIBOLD &&
                       InkOf(bold, kSample) >= 1.2 * InkOf(regular, kSample);
    if (regular) DeleteObject(regular);
    if (bold) DeleteObject(bold);
    return drawn;
}

// The face that the system gives a sans serif font that names none.
std::string OfferedFace(int height, bool bold) {
    HFONT font = MakeFont("", height, bold, false, 0, FF_SWISS);
    char face[LF_FACESIZE] = "";
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    GetTextFaceA(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return face;
}

// The twin's face: "Microsoft Sans Serif", which every Windows since 2000
// has, else Tahoma, else Arial. Bold text takes the first of them that draws
// bold at `height`, else the face the system offers for sans serif text,
// else any face it has, each checked for bold; the regular twin where none
// draws bold.
std::string TwinFace(int height, bool bold) {
    static const std::string regular = AvailableFace({"Microsoft Sans Serif", "Tahoma", "Arial"});
    if (!bold) return regular;
    static std::map<int, std::string> boldFaces;
    if (auto found = boldFaces.find(height); found != boldFaces.end()) return found->second;
    std::string face;
    for (const char* candidate : {"Microsoft Sans Serif", "Tahoma", "Arial"})
        if (FaceExists(candidate) && DrawsBold(candidate, height)) {
            face = candidate;
            break;
        }
    if (face.empty()) {
        const std::string offered = OfferedFace(height, true);
        if (!offered.empty() && DrawsBold(offered, height)) face = offered;
    }
    if (face.empty()) {
        for (const std::string& candidate : ScalableFaces())
            if (DrawsBold(candidate, height)) {
                face = candidate;
                break;
            }
    }
    if (face.empty()) face = regular;
    boldFaces.emplace(height, face);
    return face;
}

// A font as made, with what a narrower one of it takes.
struct MadeFont {
    HFONT font = nullptr;
    std::string twin;  // the twin's face where the twin sets the form's text; empty elsewhere
    LONG width = 0;    // its characters' width as asked for, or their average width
};

// The twin set as wide as the form's face at its design height, grown: a
// face standing in where the twin is missing (Tahoma, or a test system's)
// sets text up to a tenth wider, and the forms leave their texts little room.
MadeFont MakeTwinFont(int designHeight, int height, bool bold, bool underline) {
    MadeFont made;
    made.twin = TwinFace(height, bold);
    made.font = MakeFont(made.twin, height, bold, underline);
    if (!made.font) return made;
    made.width = MetricsOf(made.font).tmAveCharWidth;
    static const std::string kSample = "Cargo and fuel weight in lbs: 0123456789";
    if (designHeight != kDesignHeight) return made;
    const double wanted = static_cast<double>(DesignWidth(kSample, bold)) * height / designHeight;
    const int got = LineWidth(made.font, kSample);
    if (got <= 0 || made.width <= 0) return made;
    DeleteObject(made.font);
    made.width = static_cast<LONG>(std::lround(made.width * wanted / got));
    made.font = MakeFont(made.twin, height, bold, underline, static_cast<int>(made.width));
    return made;
}

// The form's face where it is drawn for `height`, else its twin.
MadeFont MakeFormFont(int designHeight, int height, bool bold, bool underline) {
    if (HFONT drawn = DrawnFormFont(height, bold, underline)) return MadeFont{drawn, "", 0};
    return MakeTwinFont(designHeight, height, bold, underline);
}

const MadeFont& Made(const FontRequest& request, int dpi) {
    static std::map<std::tuple<std::string, int, bool, bool, int>, MadeFont> fonts;
    auto key = std::make_tuple(request.Face, request.Height, request.Bold, request.Underline, dpi);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    const int height = Scaled(request.Height, dpi);
    MadeFont made = request.Face.empty()
                        ? MakeFormFont(request.Height, height, request.Bold, request.Underline)
                        : MadeFont{MakeFont(request.Face, height, request.Bold, request.Underline), "", 0};
    return fonts.emplace(key, made).first->second;
}

// The twin of a request at a narrower width.
HFONT NarrowerTwin(const MadeFont& made, const FontRequest& request, LONG width, int dpi) {
    static std::map<std::tuple<std::string, int, bool, bool, LONG>, HFONT> fonts;
    const int height = Scaled(request.Height, dpi);
    auto key = std::make_tuple(made.twin, height, request.Bold, request.Underline, width);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    HFONT font = MakeFont(made.twin, height, request.Bold, request.Underline, static_cast<int>(width));
    fonts.emplace(key, font);
    return font;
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

HFONT GetFont(const FontRequest& request, int dpi) {
    return Made(request, dpi).font;
}

HFONT LineFont(const FontRequest& request, const std::string& line, int dpi) {
    const MadeFont& made = Made(request, dpi);
    if (made.twin.empty() || request.Height != kDesignHeight) return made.font;
    const int designWidth = DesignWidth(line, request.Bold);
    if (designWidth <= 0) return made.font;
    const int room = Scaled(designWidth, dpi);
    const int natural = LineWidth(made.font, line);
    if (natural <= room) return made.font;
    // The width the line asks for, then narrower a step at a time while the
    // rounding of the face's letters keeps it past its room.
    HFONT font = made.font;
    for (LONG width = made.width * room / natural, steps = 0; width >= 1 && steps < 8; --width, ++steps) {
        font = NarrowerTwin(made, request, width, dpi);
        if (LineWidth(font, line) <= room) break;
    }
    return font;
}
