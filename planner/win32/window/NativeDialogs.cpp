#include "NativeDialogs.h"

#include <windows.h>
#include <shellapi.h>

#include "Form.h"
#include "ScreenPlacement.h"

namespace {

HHOOK centring = nullptr;

// Message boxes centre on their owner; ours belong in the screen's middle.
LRESULT CALLBACK CentreBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        CentreOnScreen(reinterpret_cast<HWND>(wParam));
        UnhookWindowsHookEx(centring);
        centring = nullptr;
        return 0;
    }
    return CallNextHookEx(centring, code, wParam, lParam);
}

// Before any window shows, a box is modal to the whole program.
int Box(const std::string& text, const char* caption, UINT type) {
    HWND owner = GetActiveWindow();
    type |= owner ? MB_APPLMODAL : MB_TASKMODAL;
    centring = SetWindowsHookExA(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
    int answer = MessageBoxA(owner, text.c_str(), caption, type);
    if (centring) UnhookWindowsHookEx(centring);
    centring = nullptr;
    return answer;
}

}  // namespace

void NativeDialogs::ShowMessage(const std::string& text) { Box(text, Application.Title.c_str(), MB_OK); }

Answer NativeDialogs::Confirm(const std::string& question) {
    switch (Box(question, "Confirm", MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON1)) {
        case IDYES: return Answer::Yes;
        case IDNO: return Answer::No;
        default: return Answer::Cancel;
    }
}

void NativeDialogs::ShowError(const std::string& text) {
    Box(text, Application.Title.c_str(), MB_ICONERROR | MB_OK);
}

void NativeDialogs::Beep() { MessageBeep(0); }

void NativeShell::Open(const char* verb, const char* document, const char* parameters, const char* directory) {
    ShellExecuteA(GetActiveWindow(), verb, document, parameters, directory, SW_SHOWNORMAL);
}
