#include "WindowRouting.h"

#include <unordered_map>

#include "ChildWindow.h"
#include "FormWindow.h"
#include "MonitorDpi.h"

const char* const FormClass = "LastoraForm";

namespace {

std::unordered_map<HWND, ChildWindow*>& Children() {
    static std::unordered_map<HWND, ChildWindow*> children;
    return children;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Before the window's form knows it: its frame is to follow its dpi.
    if (message == WM_NCCREATE) ScaleFrameWithDpi(hwnd);
    if (FormWindow* form = FormWindow::ForHandle(hwnd)) return form->WindowProc(message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

RECT ChildWindow::ContentRect() const {
    RECT rect{};
    GetClientRect(Handle(), &rect);
    return rect;
}

void RegisterFormClass() {
    WNDCLASSA form{};
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = GetModuleHandleA(nullptr);
    // Windows loads the icon's image of SM_CXICON pixels (32 at 96 dpi, 48 at
    // 144), and for the title bar finds the SM_CXSMICON one in the same
    // resource (RegisterClass has no small icon of its own): icon.ico holds
    // every size from 16 to 64, so no dpi gets a stretched one.
    form.hIcon = LoadIconA(form.hInstance, "MAINICON");
    form.hCursor = LoadCursor(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = FormClass;
    RegisterClassA(&form);
}

void RegisterChild(HWND hwnd, ChildWindow* child) {
    if (hwnd) Children()[hwnd] = child;
}

ChildWindow* ChildOf(HWND hwnd) {
    auto found = Children().find(hwnd);
    return found == Children().end() ? nullptr : found->second;
}

bool RouteChildNotice(ChildWindow* self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = reinterpret_cast<HWND>(lParam);
    switch (message) {
        case WM_COMMAND:
            if (!child) return false;  // menus and accelerators are the form's
            if (ChildWindow* window = ChildOf(child)) window->Command(HIWORD(wParam));
            result = 0;
            return true;
        case WM_HSCROLL:
            if (!child) return false;
            if (ChildWindow* window = ChildOf(child)) window->Scroll(LOWORD(wParam));
            result = 0;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels, radio buttons and buttons take the background of the
            // box they stand in, and the system's text colour unless the
            // control has its own.
            HDC dc = reinterpret_cast<HDC>(wParam);
            const Ground back = self ? self->Background() : FaceGround();
            LOGBRUSH info{};
            GetObject(back.brush, sizeof info, &info);
            SetBkColor(dc, info.lbColor);
            SetTextColor(dc, back.text);
            if (ChildWindow* window = ChildOf(child)) window->Colors(dc);
            result = reinterpret_cast<LRESULT>(back.brush);
            return true;
        }
    }
    return false;
}
