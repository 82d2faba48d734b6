#include "SystemSettings.h"

ScreenDpiSetting::ScreenDpiSetting(DWORD dpi)
    : user_(Set(HKEY_CURRENT_USER, "Control Panel\\Desktop", dpi)),
      hardware_(Set(HKEY_CURRENT_CONFIG, "Software\\Fonts", dpi)) {}

ScreenDpiSetting::~ScreenDpiSetting() {
    Restore(user_);
    Restore(hardware_);
}

ScreenDpiSetting::Value ScreenDpiSetting::Set(HKEY root, const char* path, DWORD dpi) {
    Value value;
    if (RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &value.key, nullptr) !=
        ERROR_SUCCESS)
        return Value{};
    DWORD type = 0, size = sizeof value.old;
    value.had = RegQueryValueExA(value.key, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&value.old), &size) ==
                    ERROR_SUCCESS &&
                type == REG_DWORD;
    RegSetValueExA(value.key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    return value;
}

void ScreenDpiSetting::Restore(const Value& value) {
    if (!value.key) return;
    if (value.had)
        RegSetValueExA(value.key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.old),
                       sizeof value.old);
    else
        RegDeleteValueA(value.key, "LogPixels");
    RegCloseKey(value.key);
}

WithoutFontSubstitute::WithoutFontSubstitute(const char* face) : face_(face) {
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) {
        key_ = nullptr;
        return;
    }
    char standIn[256] = "";
    DWORD type = 0, size = sizeof standIn - 1;
    if (RegQueryValueExA(key_, face, nullptr, &type, reinterpret_cast<BYTE*>(standIn), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return;
    standIn_ = standIn;
    RegDeleteValueA(key_, face);
}

WithoutFontSubstitute::~WithoutFontSubstitute() {
    if (!key_) return;
    if (!standIn_.empty())
        RegSetValueExA(key_, face_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(standIn_.c_str()),
                       static_cast<DWORD>(standIn_.size()) + 1);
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
            {COLOR_MENUBAR, black},  // XP's flat menu bar, which Wine draws in it too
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
            {COLOR_HOTLIGHT, RGB(255, 255, 0)},
            {COLOR_ACTIVECAPTION, RGB(128, 0, 128)},
            {COLOR_CAPTIONTEXT, white},
            {COLOR_WINDOWFRAME, white}};
}
