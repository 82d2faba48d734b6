#pragma once
#include <windows.h>

class NativePeer;

// A standard control's window procedure extended by a peer: the peer sees
// each message first through `handler`, which returns true when it has
// answered it. Every subclassed control tells its form when it receives the
// keyboard focus (FocusKeeper::ControlFocused).
using SubclassHandler = bool (*)(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT& result);
void Subclass(HWND hwnd, NativePeer& peer, SubclassHandler handler);

// The control's own handling of a message, for a handler that adds to it.
LRESULT CallControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_GETDLGCODE for a control that takes Enter itself: the control's own
// codes, plus the wish for the Enter key, so that the message loop's dialog
// handling does not send it to a default button that our windows lack.
LRESULT DialogCodeTakingEnter(HWND hwnd, WPARAM wParam, LPARAM lParam);
