#include "FocusKeeper.h"

#include "core/Dialogs.h"

namespace {

// Takes the default frame off a push button that does not hold the focus.
BOOL CALLBACK ClearDefault(HWND child, LPARAM focus) {
    if (child != reinterpret_cast<HWND>(focus) && (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    return TRUE;
}

}  // namespace

// Our windows have no default button. As in a dialog without one, only a
// push button that holds the focus wears the default frame (Enter presses
// it). The dialog manager gives and takes the frame for the keys it moves
// the focus with; a click into a field would leave it behind.
void FocusKeeper::ClearDefaultFrame(HWND focus) const {
    EnumChildWindows(hwnd_, ClearDefault, reinterpret_cast<LPARAM>(focus));
}

void FocusKeeper::ControlFocused(TControl& control) {
    focus_ = GetFocus();
    ownFocus_ = false;
    ClearDefaultFrame(focus_);
    RunAction([&] { form_.FocusControl(control); });
}

void FocusKeeper::ToWindowItself() {
    focus_ = nullptr;
    ownFocus_ = true;
    SetFocus(hwnd_);
    ClearDefaultFrame(nullptr);
    form_.FocusSelf();
}

void FocusKeeper::Follow(HWND control) {
    if (!control || GetFocus() == control) return;
    ownFocus_ = false;
    SetFocus(control);
}

// Reachable: the window and every window between it and the form are shown
// and enabled. The dialog manager's search for a mnemonic (Alt+letter) walks
// only such windows and ends when it comes back to the focus; from a focus
// it cannot reach it would never end.
bool FocusKeeper::Reachable(HWND window) const {
    for (; window && window != hwnd_; window = GetParent(window)) {
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) return false;
    }
    return window == hwnd_;
}

void FocusKeeper::KeepReachable() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus) && !Reachable(focus)) RunAction([this] { ToWindowItself(); });
}

void FocusKeeper::Remember() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) focus_ = focus;
}

// An activated window gives the focus back to the control that had it, or
// else to the first one in the tab order; or keeps it itself.
void FocusKeeper::Restore() {
    if (ownFocus_) {
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        return;
    }
    HWND target = focus_;
    if (!target || !IsChild(hwnd_, target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (target && IsChild(hwnd_, target)) SetFocus(target);
}
