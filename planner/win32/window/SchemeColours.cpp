#include "SchemeColours.h"

#include <map>

#include "controls/Contrast.h"

namespace {

// Windows sets HCF_HIGHCONTRASTON while a high-contrast scheme is chosen
// (Accessibility options, or Left Alt+Left Shift+Print Screen); XP has it.
bool HighContrastOn() {
    HIGHCONTRASTA mode{};
    mode.cbSize = sizeof mode;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof mode, &mode, 0) &&
           (mode.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

bool SchemeWinsOver(COLORREF designBackground) {
    return HighContrastOn() || ContrastRatio(GetSysColor(COLOR_WINDOWTEXT), designBackground) < kLeastTextContrast;
}

Ground FaceGround() {
    return Ground{GetSysColorBrush(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT)};
}

Ground BoxGround(COLORREF design) {
    if (SchemeWinsOver(design)) return FaceGround();
    static std::map<COLORREF, HBRUSH> brushes;  // one per design colour, for the run
    HBRUSH& brush = brushes[design];
    if (!brush) brush = CreateSolidBrush(design);
    return Ground{brush, GetSysColor(COLOR_WINDOWTEXT)};
}

COLORREF LinkColour(COLORREF design, COLORREF ground, COLORREF groundText) {
    if (!HighContrastOn() && ContrastRatio(design, ground) >= kLeastTextContrast) return design;
    // COLOR_HOTLIGHT: the scheme's hyperlinks, since Windows 98 and 2000.
    const COLORREF link = GetSysColor(COLOR_HOTLIGHT);
    return ContrastRatio(link, ground) >= kLeastTextContrast ? link : groundText;
}
