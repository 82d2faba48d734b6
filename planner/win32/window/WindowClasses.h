#pragma once
#include <windows.h>

class ChildWindow;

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
