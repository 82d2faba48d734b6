#include "ComboBoxPeer.h"

#include "core/Dialogs.h"
#include "FormWindow.h"
#include "Scaling.h"
#include "Subclass.h"

namespace {

constexpr int kListRows = 6;

bool FieldMessage(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    // The box's text part shows its selection without the focus too: a box
    // left behind drops it, as a standard box shows none.
    if (message == WM_KILLFOCUS) SendMessageA(hwnd, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    if (message != WM_CHAR) return false;
    if (!static_cast<ComboBoxPeer&>(peer).Typed(hwnd, static_cast<char>(wParam))) return false;
    result = 0;
    return true;
}

}  // namespace

void ComboBoxPeer::Create(HWND parent, int id) {
    CreateChild("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, parent, id);
    for (const std::string& item : combo_.Items)
        SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // The text part keeps the designed height; the window's own height is
    // the one of the dropped list.
    const RECT place = ScaledPlace(combo_.BoundsRect);
    const int height = place.bottom - place.top;
    SendMessageA(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - 6);
    const int rowHeight = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(hwnd_, nullptr, 0, 0, place.right - place.left, height + kListRows * rowHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    field_ = FindWindowExA(hwnd_, nullptr, "Edit", nullptr);
    Subclass(hwnd_, *this, nullptr);
    if (field_) Subclass(field_, *this, FieldMessage);
    SetWindowTextA(hwnd_, combo_.Text().c_str());
}

void ComboBoxPeer::Refresh() {
    NativePeer::Refresh();
    SetText(combo_.Text());
    // The completed rest shows selected while the user types into the box;
    // a box without the focus shows no selection, as a standard one, so
    // that only one control looks focused.
    const bool focused = GetFocus() == field_ || GetFocus() == hwnd_;
    SendMessageA(hwnd_, CB_SETEDITSEL, 0, focused ? MAKELPARAM(combo_.SelStart(), -1) : MAKELPARAM(-1, 0));
}

// Keys typed where the text's selection runs to its end go through the
// completion; typing elsewhere in the text is a plain edit.
bool ComboBoxPeer::Typed(HWND field, char c) {
    if (static_cast<unsigned char>(c) < 32 && c != '\b') return false;
    DWORD start = 0, end = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (end != static_cast<DWORD>(GetWindowTextLengthA(field))) return false;
    RunAction([&] {
        combo_.SelectFrom(start);
        combo_.TypeChar(c);
    });
    return true;
}

void ComboBoxPeer::Command(int code) {
    if (code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(hwnd_, CB_GETCURSEL, 0, 0);
        if (index >= 0) RunAction([&] { combo_.PickItem(static_cast<size_t>(index)); });
    } else if (code == CBN_EDITCHANGE) {
        std::string text = Text();
        if (text != combo_.Text()) RunAction([&] { combo_.UserEdited(text); });
    }
}
