#include "SystemSettings.h"

ScreenDpiSetting::ScreenDpiSetting(DWORD dpi) {
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key_, nullptr) != ERROR_SUCCESS) {
        key_ = nullptr;
        return;
    }
    DWORD type = 0, size = sizeof old_;
    had_ =
        RegQueryValueExA(key_, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS &&
        type == REG_DWORD;
    RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
}

ScreenDpiSetting::~ScreenDpiSetting() {
    if (!key_) return;
    if (had_)
        RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
    else
        RegDeleteValueA(key_, "LogPixels");
    RegCloseKey(key_);
}

ColourScheme::ColourScheme(const std::vector<Colour>& colours) {
    for (const Colour& colour : colours) old_.push_back({colour.element, GetSysColor(colour.element)});
    Apply(colours);
}

ColourScheme::~ColourScheme() {
    Apply(old_);
}

void ColourScheme::Apply(const std::vector<Colour>& colours) {
    std::vector<int> elements;
    std::vector<COLORREF> values;
    for (const Colour& colour : colours) {
        elements.push_back(colour.element);
        values.push_back(colour.value);
    }
    SetSysColors(static_cast<int>(elements.size()), elements.data(), values.data());
}

std::vector<ColourScheme::Colour> ColourScheme::HighContrastBlack() {
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    return {{COLOR_BTNFACE, black},
            {COLOR_WINDOW, black},
            {COLOR_MENU, black},
            {COLOR_WINDOWTEXT, white},
            {COLOR_BTNTEXT, white},
            {COLOR_MENUTEXT, white},
            {COLOR_BTNHIGHLIGHT, white},
            {COLOR_BTNSHADOW, RGB(128, 128, 128)},
            {COLOR_3DLIGHT, RGB(192, 192, 192)},
            {COLOR_3DDKSHADOW, white},
            {COLOR_HIGHLIGHT, RGB(128, 0, 128)},
            {COLOR_HIGHLIGHTTEXT, white},
            {COLOR_GRAYTEXT, RGB(0, 255, 0)},
            {COLOR_ACTIVECAPTION, RGB(128, 0, 128)},
            {COLOR_CAPTIONTEXT, white},
            {COLOR_WINDOWFRAME, white}};
}
