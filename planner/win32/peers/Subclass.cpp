#include "Subclass.h"

#include <unordered_map>

#include "AccessibleObject.h"
#include "FormWindow.h"
#include "NativePeer.h"

// Classic subclassing: our procedure replaces the control's and calls it on.
// It needs nothing beyond USER32, which every Windows exports by name (the
// common controls' subclass helpers are by ordinal only before version 6).
namespace {

struct SubclassData {
    NativePeer* peer;
    SubclassHandler handler;
    WNDPROC original;
};

// Kept in the program, not as a window property: every message to the
// control looks it up, and Wine asks its server for each property read.
std::unordered_map<HWND, SubclassData>& Subclassed() {
    static std::unordered_map<HWND, SubclassData> subclassed;
    return subclassed;
}

SubclassData* DataOf(HWND hwnd) {
    auto found = Subclassed().find(hwnd);
    return found == Subclassed().end() ? nullptr : &found->second;
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SubclassData* sub = DataOf(hwnd);
    if (!sub) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        LRESULT result = CallWindowProcA(sub->original, hwnd, message, wParam, lParam);
        sub->peer->Form().Focus().ControlFocused(sub->peer->Control());
        LRESULT ignored = 0;
        if (sub->handler) sub->handler(*sub->peer, hwnd, message, wParam, lParam, ignored);
        return result;
    }
    if (message == WM_NCDESTROY) {
        const WNDPROC original = sub->original;
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        Subclassed().erase(hwnd);
        return CallWindowProcA(original, hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (message == WM_GETOBJECT && AnswerObjectRequest(*sub->peer, hwnd, wParam, lParam, result)) return result;
    if (sub->handler && sub->handler(*sub->peer, hwnd, message, wParam, lParam, result)) return result;
    return CallWindowProcA(sub->original, hwnd, message, wParam, lParam);
}

}  // namespace

void Subclass(HWND hwnd, NativePeer& peer, SubclassHandler handler) {
    // Listed before the procedure changes, so that its first message finds it.
    SubclassData& sub = Subclassed()[hwnd] = SubclassData{&peer, handler, nullptr};
    sub.original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

LRESULT CallControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SubclassData* sub = DataOf(hwnd);
    return sub ? CallWindowProcA(sub->original, hwnd, message, wParam, lParam)
               : DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT DialogCodeTakingEnter(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    LRESULT codes = CallControlProc(hwnd, WM_GETDLGCODE, wParam, lParam);
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
        codes |= DLGC_WANTMESSAGE;
    return codes;
}
