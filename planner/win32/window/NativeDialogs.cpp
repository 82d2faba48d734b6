#include "NativeDialogs.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "ScreenPlacement.h"
#include "system/SystemLibrary.h"

namespace {

HHOOK placing = nullptr;

// The system words its boxes' buttons in the language of Windows ("&Ja",
// "&Nein"), which would mix languages with our English texts, and their
// mnemonics would not be the letters of our words: the buttons read as the
// program does. The box's buttons carry the IDs of the answers on every
// Windows version.
void WordButtons(HWND box) {
    static const struct {
        int id;
        const char* text;
    } kButtons[] = {{IDOK, "OK"}, {IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    for (const auto& button : kButtons)
        if (HWND item = GetDlgItem(box, button.id)) SetWindowTextA(item, button.text);
}

// A box's controls by what they answer the dialog manager, whatever their
// classes are called.
bool IsStatic(HWND control) {
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
}
bool IsButton(HWND control) {
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
           0;
}

// The box's text: the static control that shows no icon.
HWND TextOf(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsStatic(child) && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
            GetWindowTextLengthA(child) > 0)
            return child;
    }
    return nullptr;
}

// How wide and high a text sets in the box's font: each line whole, or
// broken into `width` as the box breaks it.
SIZE TextExtent(HWND text, const std::string& line, int width, bool wrapped) {
    RECT extent{0, 0, width, 0};
    HDC dc = GetDC(text);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)));
    DrawTextA(dc, line.c_str(), -1, &extent,
              DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | (wrapped ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    return SIZE{extent.right - extent.left, extent.bottom - extent.top};
}

// A place in the box's client coordinates.
RECT PlaceIn(HWND box, HWND child) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The system breaks a box's line that is wider than its text's room, at a
// space or, on Windows, after a hyphen too: a path or an address on a line
// of its own would break where a pilot copying it cannot see. The box grows
// to its longest line instead, as far as the screen lets it, and the
// buttons keep their place: centred (Windows XP, Wine) or at the right.
void FitLines(HWND box) {
    HWND text = TextOf(box);
    if (!text) return;
    std::string all(static_cast<size_t>(GetWindowTextLengthA(text)) + 1, '\0');
    all.resize(static_cast<size_t>(GetWindowTextA(text, &all[0], static_cast<int>(all.size()))));
    int widest = 0;
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        widest = std::max<int>(widest, TextExtent(text, line, 0, false).cx);
        start = end + 1;
    }
    RECT room, boxPlace, screen;
    GetClientRect(text, &room);
    GetWindowRect(box, &boxPlace);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    const int grow =
        std::min<int>(widest - room.right, (screen.right - screen.left) - (boxPlace.right - boxPlace.left));
    if (grow <= 0) return;
    const RECT textPlace = PlaceIn(box, text);
    const int height = TextExtent(text, all, room.right + grow, true).cy;
    // What stands below the text moves up as far as the text's bottom does,
    // unless the icon beside it reaches lower.
    LONG above = 0;
    std::vector<HWND> buttons;
    RECT client;
    GetClientRect(box, &client);
    LONG buttonsLeft = client.right, buttonsRight = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = PlaceIn(box, child);
        if (IsButton(child)) {
            buttons.push_back(child);
            buttonsLeft = std::min(buttonsLeft, place.left), buttonsRight = std::max(buttonsRight, place.right);
        } else if (child != text) {
            above = std::max(above, place.bottom);
        }
    }
    const LONG textBottom = textPlace.top + height;
    const int down = static_cast<int>(std::max(textBottom, above) - std::max(textPlace.bottom, above));
    const bool centred = std::abs((buttonsLeft + buttonsRight) - client.right) <= 4;
    const int across = centred ? grow / 2 : grow;
    SetWindowPos(text, nullptr, 0, 0, room.right + grow, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND button : buttons) {
        const RECT place = PlaceIn(box, button);
        SetWindowPos(button, nullptr, place.left + across, place.top + down, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(box, nullptr, 0, 0, boxPlace.right - boxPlace.left + grow, boxPlace.bottom - boxPlace.top + down,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Message boxes centre on their owner; ours belong in the screen's middle.
// At its activation the box is complete but not yet drawn.
LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        WordButtons(reinterpret_cast<HWND>(wParam));
        FitLines(reinterpret_cast<HWND>(wParam));
        CentreOnScreen(reinterpret_cast<HWND>(wParam));
        UnhookWindowsHookEx(placing);
        placing = nullptr;
        return 0;
    }
    return CallNextHookEx(placing, code, wParam, lParam);
}

// Before any window shows, a box is modal to the whole program.
int Box(const std::string& text, const char* caption, UINT type) {
    HWND owner = GetActiveWindow();
    type |= owner ? MB_APPLMODAL : MB_TASKMODAL;
    placing = SetWindowsHookExA(WH_CBT, PlaceBox, nullptr, GetCurrentThreadId());
    int answer = MessageBoxA(owner, text.c_str(), caption, type);
    if (placing) UnhookWindowsHookEx(placing);
    placing = nullptr;
    return answer;
}

}  // namespace

void NativeDialogs::ShowMessage(const std::string& text) {
    Box(text, Application.Title.c_str(), MB_OK);
}

Answer NativeDialogs::Confirm(const std::string& question) {
    switch (Box(question, "Confirm", MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON1)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

void NativeDialogs::ShowError(const std::string& text) {
    Box(text, Application.Title.c_str(), MB_ICONERROR | MB_OK);
}

void NativeDialogs::Beep() {
    MessageBeep(0);
}

// The shell library, and the ones it brings, load when a page is first
// opened rather than with the program, whose start would wait for them.
// ShellExecute returns a value above 32 when it handed the document on, and
// an error code up to 32 otherwise (SE_ERR_NOASSOC where no program opens
// the kind of document), whatever it may have shown itself.
// As the shell resolves it: from the folder the program works in.
std::string NativeShell::FullPath(const std::string& document) const {
    std::string full(MAX_PATH, '\0');
    for (int tries = 0; tries < 2; ++tries) {
        const DWORD length = GetFullPathNameA(document.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length == 0) break;
        if (length < full.size()) return full.substr(0, length);
        full.resize(length);
    }
    return document;
}

bool NativeShell::Open(const char* verb, const char* document, const char* parameters, const char* directory) {
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    static const auto shellExecute = reinterpret_cast<ShellExecuteFunction>(
        reinterpret_cast<void*>(GetProcAddress(LoadSystemLibrary(L"shell32.dll"), "ShellExecuteA")));
    if (!shellExecute) return false;
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(GetActiveWindow(), verb, document, parameters, directory, SW_SHOWNORMAL));
    return result > 32;
}
