#include "NativePeer.h"

#include "FormWindow.h"
#include "Scaling.h"
#include "WindowRouting.h"

// A control hidden while it holds the keyboard focus hands the focus to its
// window, so that no key reaches what the user cannot see. A box shown for
// the first time has its controls made first.
void NativePeer::Refresh() {
    if (!hwnd_) return;
    const bool shown = (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown == control_.Visible()) return;
    if (!control_.Visible()) {
        HWND focus = GetFocus();
        if (focus == hwnd_ || IsChild(hwnd_, focus)) form_.Focus().ToWindowItself();
    } else if (IsContainer()) {
        form_.CreateControlsWithin(control_);
    }
    ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

HWND NativePeer::CreateChild(const char* windowClass, const char* text, DWORD style, DWORD exStyle, HWND parent,
                             int id) {
    const RECT place = ScaledPlace(control_.BoundsRect, form_.Dpi());
    style |= WS_CHILD | WS_CLIPSIBLINGS | (control_.Visible() ? WS_VISIBLE : 0);
    hwnd_ = CreateWindowExA(exStyle, windowClass, text, style, place.left, place.top, place.right - place.left,
                            place.bottom - place.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleA(nullptr), nullptr);
    RegisterChild(hwnd_, this);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    return hwnd_;
}

HFONT NativePeer::Font() const {
    return form_.Font();
}

// An aligned control takes its place from the layout that follows.
void NativePeer::Rescale() {
    if (!hwnd_) return;
    const RECT place = ScaledPlace(control_.BoundsRect, form_.Dpi());
    SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

std::string WindowText(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, &text[0], length + 1)));
    return text;
}

void NativePeer::SetText(const std::string& text) {
    if (WindowText(hwnd_) != text) SetWindowTextA(hwnd_, text.c_str());
}

std::string NativePeer::Text() const {
    return WindowText(hwnd_);
}
