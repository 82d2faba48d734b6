#pragma once
#include <windows.h>

#include <string>

class NativePeer;

// What assistive tools (screen readers) are told about a control's window;
// an empty text or a role of 0 leaves the system's own answer.
struct AccessibleFacts {
    std::string name;
    long role = 0;
    std::string value;
    long state = 0;  // added to the system's own state (STATE_SYSTEM_CHECKED)
};

// Answers WM_GETOBJECT for the client area of one of a peer's windows: the
// system's own accessible object for that window, with the name, role and
// value the peer gives for it at the time they are asked. False leaves the
// request to the window's procedure.
bool AnswerObjectRequest(NativePeer& peer, HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result);
