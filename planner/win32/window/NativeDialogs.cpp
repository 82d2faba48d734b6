#include "NativeDialogs.h"

#include <windows.h>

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

// Message boxes centre on their owner; ours belong in the screen's middle.
// At its activation the box is complete but not yet drawn.
LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        WordButtons(reinterpret_cast<HWND>(wParam));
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
bool NativeShell::Open(const char* verb, const char* document, const char* parameters, const char* directory) {
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    static const auto shellExecute = reinterpret_cast<ShellExecuteFunction>(
        reinterpret_cast<void*>(GetProcAddress(LoadSystemLibrary(L"shell32.dll"), "ShellExecuteA")));
    if (!shellExecute) return false;
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(GetActiveWindow(), verb, document, parameters, directory, SW_SHOWNORMAL));
    return result > 32;
}
