#include "MonitorDpi.h"

#include "Scaling.h"
#include "system/SystemLibrary.h"

namespace {

template <typename Function>
Function UserFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// GetDpiForMonitor's MDT_EFFECTIVE_DPI: the dpi the user's scale gives the screen.
constexpr int kEffectiveDpi = 0;

int MonitorDpi(HWND window) {
    using MonitorFromWindowFunction = HMONITOR(WINAPI*)(HWND, DWORD);
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto monitorFromWindow = UserFunction<MonitorFromWindowFunction>("MonitorFromWindow");
    static const auto getDpiForMonitor = [] {
        HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    if (!monitorFromWindow || !getDpiForMonitor) return 0;
    UINT x = 0, y = 0;
    HMONITOR monitor = monitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (!monitor || getDpiForMonitor(monitor, kEffectiveDpi, &x, &y) != S_OK) return 0;
    return static_cast<int>(y);
}

}  // namespace

int WindowDpi(HWND window) {
    static const auto getDpiForWindow = UserFunction<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    int dpi = 0;
    if (getDpiForWindow)
        dpi = static_cast<int>(getDpiForWindow(window));
    else if (window)
        dpi = MonitorDpi(window);
    return dpi > 0 ? dpi : ScreenDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) {
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = UserFunction<AdjustFunction>("AdjustWindowRectExForDpi");
    // At the system's dpi both agree: the plain one keeps a window started
    // there exactly as it always was.
    if (dpi != ScreenDpi() && adjustForDpi && adjustForDpi(&rect, style, menu, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, menu, exStyle);
}

void ScaleFrameWithDpi(HWND window) {
    static const auto enableScaling = UserFunction<BOOL(WINAPI*)(HWND)>("EnableNonClientDpiScaling");
    if (enableScaling) enableScaling(window);
}
