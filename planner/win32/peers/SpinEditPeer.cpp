#include "SpinEditPeer.h"

#include <oleacc.h>

#include "core/Dialogs.h"
#include "FormWindow.h"
#include "Subclass.h"

namespace {

const char* const kSpinButtonClass = "LastoraSpinButton";
constexpr int kButtonWidth = 15;  // at 96 dpi
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
constexpr UINT_PTR kRepeatTimer = 1;

enum class Half { None, Up, Down };

// The state of one pair of buttons, kept in its window.
struct SpinButtons {
    SpinEditPeer* peer;
    HWND field;
    Half pressed = Half::None;
};

Half HalfAt(HWND hwnd, POINT point) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (!PtInRect(&client, point)) return Half::None;
    return point.y < client.bottom / 2 ? Half::Up : Half::Down;
}

void Stop(HWND hwnd, SpinButtons& buttons) {
    if (buttons.pressed == Half::None) return;
    buttons.pressed = Half::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
}

void PaintButtons(HWND hwnd, const SpinButtons& buttons) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT up{0, 0, client.right, client.bottom / 2};
    RECT down{0, client.bottom / 2, client.right, client.bottom};
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | (buttons.pressed == Half::Up ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | (buttons.pressed == Half::Down ? DFCS_PUSHED : 0));
    EndPaint(hwnd, &ps);
}

// Holding a button steps once, again after 400 ms, then every 100 ms while
// the pointer stays on it.
LRESULT CALLBACK SpinButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* buttons = reinterpret_cast<SpinButtons*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!buttons) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            PaintButtons(hwnd, *buttons);
            return 0;
        case WM_LBUTTONDOWN: {
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            buttons->pressed = HalfAt(hwnd, point);
            if (buttons->pressed == Half::None) return 0;
            SetCapture(hwnd);
            if (GetFocus() != buttons->field) SetFocus(buttons->field);
            InvalidateRect(hwnd, nullptr, FALSE);
            buttons->peer->Step(buttons->pressed == Half::Up);
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
            return 0;
        }
        case WM_TIMER: {
            if (wParam != kRepeatTimer || buttons->pressed == Half::None) return 0;
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(hwnd, &point);
            if (HalfAt(hwnd, point) == buttons->pressed) buttons->peer->Step(buttons->pressed == Half::Up);
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            Stop(hwnd, *buttons);
            return 0;
        case WM_GETOBJECT: {
            LRESULT result = 0;
            if (AnswerObjectRequest(*buttons->peer, hwnd, wParam, lParam, result)) return result;
            break;
        }
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            delete buttons;
            return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool FieldMessage(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto& spin = static_cast<SpinEditPeer&>(peer);
    switch (message) {
        case WM_SETFOCUS:
            // Entered other than by a mouse click: the whole text is selected.
            if (!(GetKeyState(VK_LBUTTON) & 0x8000)) SendMessageA(hwnd, EM_SETSEL, 0, -1);
            return false;
        case WM_GETDLGCODE:
            // Enter comes to the field (which refuses it) rather than to the window.
            result = DialogCodeTakingEnter(hwnd, wParam, lParam);
            return true;
        case WM_CHAR:
            if (TSpinEdit::IsValidChar(static_cast<char>(wParam))) return false;
            Dialogs().Beep();
            result = 0;
            return true;
        case WM_KEYDOWN:
            if (wParam != VK_UP && wParam != VK_DOWN) return false;
            spin.Step(wParam == VK_UP);
            result = 0;
            return true;
    }
    return false;
}

bool RegisterSpinButtonClass() {
    WNDCLASSA buttons{};
    buttons.lpfnWndProc = SpinButtonProc;
    buttons.hInstance = GetModuleHandleA(nullptr);
    buttons.hCursor = LoadCursor(nullptr, IDC_ARROW);
    buttons.lpszClassName = kSpinButtonClass;
    return RegisterClassA(&buttons) != 0;
}

}  // namespace

void SpinEditPeer::Create(HWND parent, int id) {
    static const bool registered = RegisterSpinButtonClass();
    (void)registered;
    CreateChild("EDIT", spin_.Text().c_str(), WS_TABSTOP | ES_AUTOHSCROLL | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, parent,
                id);
    Subclass(hwnd_, *this, FieldMessage);
    buttons_ = CreateWindowExA(0, kSpinButtonClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(buttons_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new SpinButtons{this, hwnd_}));
    PlaceButtons();
}

void SpinEditPeer::PlaceButtons() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int buttonWidth = Form().Scaled(kButtonWidth);
    SetWindowPos(buttons_, nullptr, client.right - buttonWidth, 0, buttonWidth, client.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(hwnd_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, buttonWidth + 1));
}

void SpinEditPeer::Rescale() {
    NativePeer::Rescale();
    PlaceButtons();
}

void SpinEditPeer::Refresh() {
    NativePeer::Refresh();
    // The typing limit holds for the user only; the program's text is set whole.
    SendMessageA(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(spin_.MaxLength), 0);
    if (Text() == spin_.Text()) return;
    SetText(spin_.Text());
    // Setting an edit control's text puts the caret before it. A field that
    // the user is typing into and that the program rewrote (a clamp, or 0 for
    // an emptied text) takes the next keys after the new text instead; a lone
    // 0 is selected, so the next digit replaces it.
    if (GetFocus() != hwnd_) return;
    const LPARAM end = static_cast<LPARAM>(spin_.Text().size());
    SendMessageA(hwnd_, EM_SETSEL, spin_.Text() == "0" ? 0 : end, end);
}

// Our own writes come back as changes too; only a text that differs from the
// field's is the user's.
void SpinEditPeer::Command(int code) {
    if (code != EN_CHANGE) return;
    std::string text = Text();
    if (text != spin_.Text()) RunAction([&] { spin_.UserEdited(text); });
}

// The field is an editable text; its buttons are told apart by their role.
AccessibleFacts SpinEditPeer::Accessible(HWND part) const {
    AccessibleFacts facts = NativePeer::Accessible(part);
    facts.role = part == buttons_ ? ROLE_SYSTEM_SPINBUTTON : ROLE_SYSTEM_TEXT;
    facts.value = spin_.Text();
    return facts;
}

void SpinEditPeer::Step(bool up) {
    RunAction([&] { up ? spin_.StepUp() : spin_.StepDown(); });
}
