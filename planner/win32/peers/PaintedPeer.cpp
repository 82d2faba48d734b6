#include "PaintedPeer.h"

#include "FormWindow.h"
#include "WindowRouting.h"

namespace {

const char* const kPaintedClass = "LastoraControl";

HCURSOR CursorFor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Busy:
            return LoadCursor(nullptr, IDC_WAIT);
        case CursorShape::HandPoint:
            return LoadCursor(nullptr, IDC_HAND);
        default:
            return nullptr;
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
    auto* peer = static_cast<PaintedPeer*>(ChildOf(hwnd));
    if (!peer) return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (RouteChildNotice(peer, message, wParam, lParam, result)) return result;
    if (peer->Message(message, wParam, lParam, result)) return result;
    if (message == WM_GETOBJECT && AnswerObjectRequest(*peer, hwnd, wParam, lParam, result)) return result;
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

bool RegisterPaintedClass() {
    WNDCLASSA painted{};
    // What these controls draw follows their size (a centred picture, a
    // frame along the edges, a bar's share): a new width or height has the
    // system invalidate the whole window, not just the part uncovered.
    painted.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    painted.lpfnWndProc = PaintedProc;
    painted.hInstance = GetModuleHandleA(nullptr);
    painted.hCursor = LoadCursor(nullptr, IDC_ARROW);
    painted.lpszClassName = kPaintedClass;
    return RegisterClassA(&painted) != 0;
}

}  // namespace

void PaintedPeer::CreatePainted(HWND parent, int id, DWORD style, DWORD exStyle) {
    static const bool registered = RegisterPaintedClass();
    (void)registered;
    CreateChild(kPaintedClass, "", style, exStyle, parent, id);
}

void PaintedPeer::Repaint() {
    if (!hwnd_) return;
    // Invalidating the area in the parent reaches every sibling over it too.
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    HWND parent = GetParent(hwnd_);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}
