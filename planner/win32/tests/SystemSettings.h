#pragma once
#include <windows.h>

#include <vector>

// Settings of the user's Windows that a test or the manual's pictures change
// for the programs it starts, and put back when the object goes.

// The screen's logical dpi: a program reads it when it starts (Windows asks
// for a new log-on; Wine reads the value at each program's start).
class ScreenDpiSetting {
public:
    explicit ScreenDpiSetting(DWORD dpi);
    ~ScreenDpiSetting();
    ScreenDpiSetting(const ScreenDpiSetting&) = delete;
    ScreenDpiSetting& operator=(const ScreenDpiSetting&) = delete;

private:
    HKEY key_ = nullptr;
    bool had_ = false;
    DWORD old_ = 0;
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
