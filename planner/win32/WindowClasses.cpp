#include "WindowClasses.h"

#include <commctrl.h>

#include <unordered_map>

#include "FormWindow.h"
#include "PaintedPeer.h"
#include "SpinEditPeer.h"

const char* const FormClass = "LastoraForm";
const char* const PaintedClass = "LastoraControl";
const char* const SpinButtonClass = "LastoraSpinButton";

namespace {

std::unordered_map<HWND, NativePeer*>& Peers() {
    static std::unordered_map<HWND, NativePeer*> peers;
    return peers;
}

HCURSOR CursorFor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Busy: return LoadCursor(nullptr, IDC_WAIT);
        case CursorShape::HandPoint: return LoadCursor(nullptr, IDC_HAND);
        default: return nullptr;
    }
}

// Painted controls draw off screen first, so that a picture over a gauge
// never flickers.
void PaintBuffered(PaintedPeer& peer, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    if (client.right > 0 && client.bottom > 0) {
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        SelectObject(memory, peer.Form().Font());
        peer.Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PaintedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* peer = static_cast<PaintedPeer*>(PeerOf(hwnd));
    if (!peer) return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (RouteChildNotice(peer, message, wParam, lParam, result)) return result;
    if (peer->Message(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintBuffered(*peer, hwnd);
            return 0;
        case WM_SIZE:
            if (peer->IsContainer()) peer->Form().LayoutChildren(&peer->Control());
            return 0;
        case WM_SETCURSOR:
            if (HCURSOR cursor = CursorFor(peer->Control().Cursor); cursor && LOWORD(lParam) == HTCLIENT) {
                SetCursor(cursor);
                return TRUE;
            }
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (FormWindow* form = FormWindow::ForHandle(hwnd)) return form->WindowProc(message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct SubclassData {
    NativePeer* peer;
    SubclassHandler handler;
};

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    auto* sub = reinterpret_cast<SubclassData*>(data);
    if (message == WM_SETFOCUS) {
        LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        sub->peer->Form().ControlFocused(sub->peer->Control());
        LRESULT ignored = 0;
        if (sub->handler) sub->handler(*sub->peer, hwnd, message, wParam, lParam, ignored);
        return result;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, SubclassProc, id);
        delete sub;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (sub->handler && sub->handler(*sub->peer, hwnd, message, wParam, lParam, result)) return result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void PaintedPeer::Repaint() {
    if (!hwnd_) return;
    // Invalidating the area in the parent reaches every sibling over it too.
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    HWND parent = GetParent(hwnd_);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void RegisterWindowClasses() {
    WNDCLASSA form{};
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = GetModuleHandleA(nullptr);
    form.hIcon = LoadIconA(form.hInstance, "MAINICON");
    form.hCursor = LoadCursor(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = FormClass;
    RegisterClassA(&form);

    WNDCLASSA painted = form;
    painted.lpfnWndProc = PaintedProc;
    painted.hIcon = nullptr;
    painted.hbrBackground = nullptr;
    painted.lpszClassName = PaintedClass;
    RegisterClassA(&painted);

    RegisterSpinButtonClass();
}

void RegisterPeer(HWND hwnd, NativePeer* peer) {
    if (hwnd) Peers()[hwnd] = peer;
}

NativePeer* PeerOf(HWND hwnd) {
    auto found = Peers().find(hwnd);
    return found == Peers().end() ? nullptr : found->second;
}

bool RouteChildNotice(NativePeer* self, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = reinterpret_cast<HWND>(lParam);
    switch (message) {
        case WM_COMMAND:
            if (!child) return false;  // menus and accelerators are the form's
            if (NativePeer* peer = PeerOf(child)) peer->Command(HIWORD(wParam));
            result = 0;
            return true;
        case WM_HSCROLL:
            if (!child) return false;
            if (NativePeer* peer = PeerOf(child)) peer->Scroll(LOWORD(wParam));
            result = 0;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Labels, radio buttons and buttons take the background of the
            // box they stand in.
            HDC dc = reinterpret_cast<HDC>(wParam);
            HBRUSH back = self ? self->Background() : GetSysColorBrush(COLOR_BTNFACE);
            LOGBRUSH info{};
            GetObject(back, sizeof info, &info);
            SetBkColor(dc, info.lbColor);
            if (NativePeer* peer = PeerOf(child)) peer->Colors(dc);
            result = reinterpret_cast<LRESULT>(back);
            return true;
        }
    }
    return false;
}

void Subclass(HWND hwnd, NativePeer& peer, SubclassHandler handler) {
    SetWindowSubclass(hwnd, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(new SubclassData{&peer, handler}));
}
