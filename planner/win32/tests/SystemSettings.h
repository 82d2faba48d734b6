#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Settings of the user's Windows that a test or the manual's pictures change
// for the programs it starts, and put back when the object goes.

// The screen's logical dpi: a program reads it when it starts (Windows asks
// for a new log-on; Wine reads it at each program's start, newer versions
// from the user's desktop settings, older ones from the current hardware
// profile, so both are set).
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi);
    ~ScreenDpiSetting();
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;

private:
    // One registry value, put back as it was.
    struct Value {
        HKEY key = nullptr;
        bool had = false;
        DWORD old = 0;
    };
    static Value Set(HKEY root, const char* path, DWORD dpi);
    static void Restore(const Value& value);

    Value user_, hardware_;
};

// A system without a face that the test prefix has a stand-in for: the
// font substitute that names it (tools/wine/prepare.sh writes one for
// "Microsoft Sans Serif") taken out for the programs started meanwhile, as
// Wine reads the substitutes at each program's start.
class WithoutFontSubstitute {
public:
    explicit WithoutFontSubstitute(const char* face);
    ~WithoutFontSubstitute();
    WithoutFontSubstitute(const WithoutFontSubstitute&) = delete;
    WithoutFontSubstitute& operator=(const WithoutFontSubstitute&) = delete;

private:
    HKEY key_ = nullptr;
    std::string face_;
    std::string standIn_;  // empty: there was none
};

// A colour scheme as the display settings choose one: the system's colours
// for every program, each told through WM_SYSCOLORCHANGE.
class ColourScheme {
public:
    struct Colour {
        int element;  // COLOR_...
        COLORREF value;
    };
    explicit ColourScheme(const std::vector<Colour>& colours);
    ~ColourScheme();
    ColourScheme(const ColourScheme&) = delete;
    ColourScheme& operator=(const ColourScheme&) = delete;

    // Black faces and windows, white text, as Windows' "High Contrast Black".
    static std::vector<Colour> HighContrastBlack();

private:
    static void Apply(const std::vector<Colour>& colours);
    std::vector<Colour> old_;
};
