#pragma once
#include <windows.h>

class NativePeer;

// Our own window classes: the forms, and the controls that we paint
// ourselves (panels, group boxes, gauges, pictures, bevels, spin buttons).
extern const char* const FormClass;
extern const char* const PaintedClass;
extern const char* const SpinButtonClass;
void RegisterWindowClasses();

// Which peer owns a native window.
void RegisterPeer(HWND hwnd, NativePeer* peer);
NativePeer* PeerOf(HWND hwnd);

// The notifications that a window receives from its child controls
// (WM_COMMAND, WM_HSCROLL, WM_CTLCOLOR*), handed to the child's peer.
// `self` is the peer of the receiving container, nullptr for a form.
bool RouteChildNotice(NativePeer* self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A standard control's window procedure extended by a peer: the peer sees
// each message first through `handler`, which returns true when it has
// answered it. The focus notice is common to all: see FormWindow::ControlFocused.
using SubclassHandler = bool (*)(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT& result);
void Subclass(HWND hwnd, NativePeer& peer, SubclassHandler handler);
