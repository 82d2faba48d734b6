#include "ApplicationWindow.h"

#include <vector>

#include "MonitorDpi.h"

namespace {

const char* const kApplicationClass = "LastoraApplication";

// The windows hidden while the application is minimized, shown again on restore.
std::vector<HWND>& HiddenWhileMinimized() {
    static std::vector<HWND> windows;
    return windows;
}

BOOL CALLBACK HideOwned(HWND window, LPARAM owner) {
    if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(window)) {
        HiddenWhileMinimized().push_back(window);
        ShowWindow(window, SW_HIDE);
    }
    return TRUE;
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETMINMAXINFO:
            // Keeps the window at no size despite its caption.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{0, 0};
            return 0;
        case kDpiChangedMessage:
            // No size at any dpi, and where it stands.
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                EnumWindows(HideOwned, reinterpret_cast<LPARAM>(hwnd));
            } else if (wParam == SIZE_RESTORED) {
                for (HWND window : HiddenWhileMinimized())
                    if (IsWindow(window)) ShowWindow(window, SW_SHOW);
                HiddenWhileMinimized().clear();
            }
            return 0;
        case WM_ACTIVATE:
            // Activation from the task bar goes on to the window last in use:
            // the main window, or the modal window or box that blocks it.
            if (LOWORD(wParam) != WA_INACTIVE) {
                HWND popup = GetLastActivePopup(hwnd);
                if (popup != hwnd && !IsWindowEnabled(popup)) popup = GetLastActivePopup(popup);
                if (popup != hwnd && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetActiveWindow(popup);
            }
            return 0;
        case WM_SYSCOMMAND:
            // "Close" on the task bar button closes the main window.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                HWND popup = GetLastActivePopup(hwnd);
                if (popup != hwnd) PostMessageA(popup, WM_CLOSE, 0, 0);
                return 0;
            }
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateApplicationWindow(const std::string& title) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(windowClass.hInstance, "MAINICON");
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassA(&windowClass);
    HWND hwnd = CreateWindowExA(0, kApplicationClass, title.c_str(),
                                WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

bool IsApplicationWindow(HWND hwnd) {
    char name[32] = "";
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, kApplicationClass) == 0;
}
