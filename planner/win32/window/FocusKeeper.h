#pragma once
#include <windows.h>

#include "forms/Form.h"

// The keyboard focus of one form's window: which control has it, where it
// goes back to when the window is activated again, and the window itself
// taking it from a control that is hidden. The form hears of every move.
class FocusKeeper {
public:
    explicit FocusKeeper(TForm& form) : form_(form) {}
    void Attach(HWND window) { hwnd_ = window; }

    // A control's window received the focus.
    void ControlFocused(TControl& control);
    // The window itself takes the focus from its control, which is being
    // hidden: keys then reach no control until the user picks one.
    void ToWindowItself();
    // The form moved the focus to the control that has this window.
    void Follow(HWND control);
    // Moves the focus off a control that the user cannot see or reach.
    void KeepReachable();

    // The window was deactivated, or activated again.
    void Remember();
    void Restore();

private:
    bool Reachable(HWND window) const;
    void ClearDefaultFrame(HWND focus) const;

    TForm& form_;
    HWND hwnd_ = nullptr;
    HWND focus_ = nullptr;
    bool ownFocus_ = false;  // the window itself holds the focus
};
