#pragma once
#include <windows.h>

class NativePeer;

// A standard control's window procedure extended by a peer: the peer sees
// each message first through `handler`, which returns true when it has
// answered it. Every subclassed control tells its form when it receives the
// keyboard focus (FormWindow::ControlFocused).
using SubclassHandler = bool (*)(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT& result);
void Subclass(HWND hwnd, NativePeer& peer, SubclassHandler handler);

// The control's own handling of a message, for a handler that adds to it.
LRESULT CallControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
