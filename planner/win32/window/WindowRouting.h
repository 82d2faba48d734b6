#pragma once
#include <windows.h>

class ChildWindow;

// How a message finds its way to our code: the forms' window class, whose
// procedure hands each message to its form's window; the map from a
// control's native window to its peer; and the notifications that a window
// passes on to the child control they are about.

// The forms' window class.
extern const char* const FormClass;
void RegisterFormClass();

// Which control's window a native window is.
void RegisterChild(HWND hwnd, ChildWindow* child);
ChildWindow* ChildOf(HWND hwnd);

// The notifications that a window receives from its child controls
// (WM_COMMAND, WM_HSCROLL, WM_CTLCOLOR*), handed to the child.
// `self` is the receiving container, nullptr for a form.
bool RouteChildNotice(ChildWindow* self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
