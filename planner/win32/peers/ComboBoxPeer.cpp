#include "ComboBoxPeer.h"

#include <oleacc.h>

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
    auto& combo = static_cast<ComboBoxPeer&>(peer);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        combo.KeyDown(static_cast<int>(wParam), message == WM_SYSKEYDOWN);
    if (message != WM_CHAR) return false;
    if (!combo.Typed(hwnd, static_cast<char>(wParam))) return false;
    result = 0;
    return true;
}

}  // namespace

void ComboBoxPeer::Create(HWND parent, int id) {
    CreateChild("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, parent, id);
    for (const std::string& item : combo_.Items)
        SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    FitToPlace();
    field_ = FindWindowExA(hwnd_, nullptr, "Edit", nullptr);
    Subclass(hwnd_, *this, nullptr);
    if (field_) Subclass(field_, *this, FieldMessage);
    SetWindowTextA(hwnd_, combo_.Text().c_str());
}

// The text part keeps the designed height; the window's own height is the
// one of the dropped list.
void ComboBoxPeer::FitToPlace() {
    const RECT place = ScaledPlace(combo_.BoundsRect, Form().Dpi());
    const int height = place.bottom - place.top;
    SendMessageA(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - 6);
    const int rowHeight = static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(hwnd_, nullptr, 0, 0, place.right - place.left, height + kListRows * rowHeight + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboBoxPeer::Rescale() {
    NativePeer::Rescale();
    FitToPlace();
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

// How the open list is closing, from the key that closes it: what the
// system reports for F4 and Alt+Up (a choice or a cancel) is not the same in
// Windows and Wine, so the key decides.
void ComboBoxPeer::KeyDown(int key, bool alt) {
    if (!SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return;
    if (key == VK_ESCAPE)
        closing_ = Closing::Cancelled;
    else if (key == VK_RETURN || key == VK_F4 || (alt && (key == VK_UP || key == VK_DOWN)))
        closing_ = Closing::Chosen;
}

// In the open list the arrow keys only move the highlight (the system shows
// the item in the text meanwhile); the item applies when the list closes on
// it, and a cancelled list puts back the text the box had. In the closed box
// each arrow key applies its item at once.
void ComboBoxPeer::Command(int code) {
    switch (code) {
        case CBN_DROPDOWN:
            closing_ = Closing::Unsaid;
            break;
        case CBN_SELCHANGE:
            if (!SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) PickSelected();
            break;
        case CBN_SELENDOK:  // Enter or a click on an item
            if (closing_ == Closing::Unsaid) closing_ = Closing::Chosen;
            break;
        case CBN_CLOSEUP:
            if (closing_ == Closing::Chosen)
                PickSelected();
            else
                ShowChosen();
            closing_ = Closing::Unsaid;
            break;
        case CBN_EDITCHANGE:
            if (std::string text = Text(); text != combo_.Text()) RunAction([&] { combo_.UserEdited(text); });
            break;
    }
}

// The box and its text part read alike, whichever has the tool's attention.
AccessibleFacts ComboBoxPeer::Accessible(HWND part) const {
    AccessibleFacts facts = NativePeer::Accessible(part);
    facts.role = part == field_ ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_COMBOBOX;
    facts.value = combo_.Text();
    return facts;
}

void ComboBoxPeer::PickSelected() {
    const LRESULT index = SendMessageA(hwnd_, CB_GETCURSEL, 0, 0);
    if (index >= 0) RunAction([&] { combo_.PickItem(static_cast<size_t>(index)); });
}

// The list's highlight on the box's item (none for a text of the user's
// own), and the box's text.
void ComboBoxPeer::ShowChosen() {
    const LRESULT index = SendMessageA(hwnd_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(combo_.Text().c_str()));
    SendMessageA(hwnd_, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
    SetWindowTextA(hwnd_, combo_.Text().c_str());
    SendMessageA(hwnd_, CB_SETEDITSEL, 0, MAKELPARAM(combo_.SelStart(), -1));
}
