#include "StandardPeers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <oleacc.h>

#include "core/Dialogs.h"
#include "Fonts.h"
#include "FormWindow.h"
#include "SchemeColours.h"
#include "Subclass.h"

namespace {

bool LabelMessage(NativePeer& peer, HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message == WM_SETCURSOR && peer.Control().Cursor == CursorShape::HandPoint && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        result = TRUE;
        return true;
    }
    return false;
}

// Enter presses a focused button, however it got the focus. Our windows are
// not dialogs, so the dialog manager would otherwise send Enter to a default
// button that they do not have; the button asks for the key itself.
bool ButtonMessage(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_GETDLGCODE:
            result = DialogCodeTakingEnter(hwnd, wParam, lParam);
            return true;
        case WM_KEYDOWN:
            if (wParam != VK_RETURN) return false;
            peer.Command(BN_CLICKED);
            result = 0;
            return true;
        case WM_CHAR:
            if (wParam != '\r') return false;
            result = 0;
            return true;
    }
    return false;
}

// The arrow keys move through a group of radio buttons and select the button
// they reach, as in a Windows dialog; the buttons ask for the keys themselves
// rather than leave them to the dialog handling, which checks only automatic
// radio buttons (and not on every system).
bool RadioButtonMessage(NativePeer& peer, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_GETDLGCODE:
            result = CallControlProc(hwnd, message, wParam, lParam) | DLGC_WANTARROWS;
            return true;
        case WM_KEYDOWN:
            if (wParam != VK_UP && wParam != VK_DOWN && wParam != VK_LEFT && wParam != VK_RIGHT) return false;
            static_cast<RadioButtonPeer&>(peer).MoveInGroup(wParam == VK_DOWN || wParam == VK_RIGHT);
            result = 0;
            return true;
    }
    return false;
}

// A button without a name of its own is called by its caption, as read
// (without the mnemonic's "&").
AccessibleFacts NamedByCaption(AccessibleFacts facts, const std::string& caption, long role) {
    if (facts.name.empty()) {
        for (size_t i = 0; i < caption.size(); ++i) {
            if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&&" reads as "&"
            facts.name += caption[i];
        }
    }
    facts.role = role;
    return facts;
}

// The rectangle of a window in its parent's client coordinates.
RECT PlaceInParent(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

// Labels size themselves to their text, each line set in its own font (Fonts.h).
void LabelPeer::Create(HWND parent, int id) {
    if (!label_.FontName.empty()) font_.Face = AvailableFace({label_.FontName.c_str(), "Tahoma", "Arial"});
    if (label_.FontHeight > 0) font_.Height = label_.FontHeight;
    font_.Bold = label_.Style == FontStyle::Bold;
    font_.Underline = label_.IsLink;
    lineFont_ = Font();
    CreateChild("STATIC", label_.Caption().c_str(), SS_LEFT | (label_.IsLink ? SS_NOTIFY : 0), 0, parent, id);
    Subclass(hwnd_, *this, LabelMessage);
}

// The font that sets its present line at its window's dpi.
HFONT LabelPeer::Font() const {
    return LineFont(font_, label_.Caption(), Form().Dpi());
}

// Its font at the new dpi, and its size to its text in it.
void LabelPeer::Rescale() {
    NativePeer::Rescale();
    Refresh();
}

// A label that grows or shrinks is redrawn over both its old and its new
// extent, in its parent too, so that no letter is cut off and nothing of a
// longer text stays behind.
void LabelPeer::Refresh() {
    NativePeer::Refresh();
    const RECT before = PlaceInParent(hwnd_);
    if (HFONT font = Font(); font != lineFont_) {
        lineFont_ = font;
        SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(lineFont_), FALSE);
    }
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, lineFont_);
    RECT extent{0, 0, 0, 0};
    DrawTextA(dc, label_.Caption().empty() ? " " : label_.Caption().c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    SetWindowPos(hwnd_, nullptr, 0, 0, label_.Caption().empty() ? 0 : extent.right, extent.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SetText(label_.Caption());
    const RECT after = PlaceInParent(hwnd_);
    RECT both;
    UnionRect(&both, &before, &after);
    RedrawWindow(GetParent(hwnd_), &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void LabelPeer::Command(int code) {
    if (code == STN_CLICKED) RunAction([this] { label_.Click(); });
}

HBRUSH LabelPeer::Colors(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    if (label_.RedText) SetTextColor(dc, RGB(255, 0, 0));
    // The routing has set the ground the label stands on, and its text.
    if (label_.IsLink) SetTextColor(dc, LinkColour(RGB(0, 0, 255), GetBkColor(dc), GetTextColor(dc)));
    return nullptr;
}

// A named label (a summary) says what it is before what it shows; a link
// reads as one.
AccessibleFacts LabelPeer::Accessible(HWND part) const {
    AccessibleFacts facts = NativePeer::Accessible(part);
    facts.name = facts.name.empty() ? label_.Caption() : facts.name + ": " + label_.Caption();
    facts.role = label_.IsLink ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_STATICTEXT;
    return facts;
}

// A hidden field gets its window when it first shows (the main window's
// reload signal never does: its text lives in the control). Shown late, it
// comes last in its box's tab order.
void EditPeer::Create(HWND parent, int id) {
    parent_ = parent;
    id_ = id;
    if (edit_.Visible()) CreateField();
}

void EditPeer::CreateField() {
    CreateChild("EDIT", edit_.Text().c_str(), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent_, id_);
    Subclass(hwnd_, *this, nullptr);
}

void EditPeer::Refresh() {
    if (!hwnd_) {
        if (!edit_.Visible()) return;
        CreateField();
    }
    NativePeer::Refresh();
    SetText(edit_.Text());
}

void EditPeer::Command(int code) {
    if (code != EN_CHANGE) return;
    std::string text = Text();
    if (text != edit_.Text()) RunAction([&] { edit_.SetText(text); });
}

void ButtonPeer::Create(HWND parent, int id) {
    CreateChild("BUTTON", button_.Caption.c_str(), WS_TABSTOP | BS_PUSHBUTTON, 0, parent, id);
    Subclass(hwnd_, *this, ButtonMessage);
}

AccessibleFacts ButtonPeer::Accessible(HWND part) const {
    return NamedByCaption(NativePeer::Accessible(part), button_.Caption, ROLE_SYSTEM_PUSHBUTTON);
}

// A pressed button takes the focus before its click runs, so that a field
// left behind has finished (clamped) its value first.
void ButtonPeer::Command(int code) {
    if (code != BN_CLICKED) return;
    if (GetFocus() != hwnd_) SetFocus(hwnd_);
    RunAction([this] {
        Form().Form().FocusControl(button_);
        button_.Click();
    });
}

void RadioButtonPeer::Create(HWND parent, int id) {
    CreateChild("BUTTON", radio_.Caption.c_str(), BS_RADIOBUTTON, 0, parent, id);
    Subclass(hwnd_, *this, RadioButtonMessage);
}

AccessibleFacts RadioButtonPeer::Accessible(HWND part) const {
    AccessibleFacts facts = NamedByCaption(NativePeer::Accessible(part), radio_.Caption, ROLE_SYSTEM_RADIOBUTTON);
    if (radio_.Checked()) facts.state = STATE_SYSTEM_CHECKED;
    return facts;
}

// The group in its tab order, round from the last button to the first.
void RadioButtonPeer::MoveInGroup(bool forward) {
    std::vector<TRadioButton*> group = radio_.Siblings;
    group.push_back(&radio_);
    std::sort(group.begin(), group.end(), [](auto* a, auto* b) { return a->TabOrder < b->TabOrder; });
    const size_t here = static_cast<size_t>(std::find(group.begin(), group.end(), &radio_) - group.begin());
    TRadioButton& next = *group[(here + (forward ? 1 : group.size() - 1)) % group.size()];
    if (ChildWindow* window = Form().WindowOf(next); window && window->Handle()) SetFocus(window->Handle());
    RunAction([&] { next.Click(); });
}

// As in a dialog, only the selected button of a group is a tab stop.
void RadioButtonPeer::Refresh() {
    NativePeer::Refresh();
    SendMessageA(hwnd_, BM_SETCHECK, radio_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    LONG wanted = radio_.Checked() ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongA(hwnd_, GWL_STYLE, wanted);
}

void RadioButtonPeer::Command(int code) {
    if (code == BN_CLICKED) RunAction([this] { radio_.Click(); });
}

void ScrollBarPeer::Create(HWND parent, int id) {
    CreateChild("SCROLLBAR", "", WS_TABSTOP | SBS_HORZ, 0, parent, id);
    Subclass(hwnd_, *this, nullptr);
}

void ScrollBarPeer::Refresh() {
    NativePeer::Refresh();
    SCROLLINFO now{};
    now.cbSize = sizeof now;
    now.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, SB_CTL, &now);
    if (now.nMin == bar_.Min() && now.nMax == bar_.Max() && now.nPos == bar_.Position() && now.nPage == 0) return;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, bar_.Min(), bar_.Max(), 0, bar_.Position(), 0};
    SetScrollInfo(hwnd_, SB_CTL, &info, TRUE);
}

void ScrollBarPeer::Scroll(int request) {
    int64_t position = bar_.Position();
    switch (request) {
        case SB_LINELEFT:
            position -= bar_.SmallChange;
            break;
        case SB_LINERIGHT:
            position += bar_.SmallChange;
            break;
        case SB_PAGELEFT:
            position -= bar_.LargeChange;
            break;
        case SB_PAGERIGHT:
            position += bar_.LargeChange;
            break;
        case SB_LEFT:
            position = bar_.Min();
            break;
        case SB_RIGHT:
            position = bar_.Max();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd_, SB_CTL, &info);
            position = info.nTrackPos;
            break;
        }
        default:
            return;
    }
    const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(position, bar_.Min(), bar_.Max()));
    RunAction([&] { bar_.SetPosition(clamped); });
    Refresh();  // a position the control refused still puts the thumb back
}

// The slider reads as one, its position in its unit.
AccessibleFacts ScrollBarPeer::Accessible(HWND part) const {
    AccessibleFacts facts = NativePeer::Accessible(part);
    facts.role = ROLE_SYSTEM_SLIDER;
    facts.value = std::to_string(bar_.Position());
    if (bar_.ValueUnit) facts.value += std::string(" ") + bar_.ValueUnit;
    return facts;
}

namespace {

std::vector<TimerPeer*>& Timers() {
    static std::vector<TimerPeer*> timers;
    return timers;
}

}  // namespace

void TimerPeer::Create(HWND, int id) {
    owner_ = Form().Handle();
    id_ = static_cast<UINT_PTR>(id);
    Timers().push_back(this);
}

TimerPeer::~TimerPeer() {
    if (owner_) KillTimer(owner_, id_);
    auto& timers = Timers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

// A timer with a procedure: DispatchMessage calls the procedure for its
// WM_TIMER instead of the window's.
void TimerPeer::Refresh() {
    KillTimer(owner_, id_);
    if (timer_.Enabled() && timer_.Interval() > 0) SetTimer(owner_, id_, timer_.Interval(), Expired);
}

void CALLBACK TimerPeer::Expired(HWND owner, UINT, UINT_PTR id, DWORD) {
    for (TimerPeer* peer : Timers()) {
        if (peer->owner_ != owner || peer->id_ != id) continue;
        RunAction([peer] { peer->timer_.Elapse(); });
        return;
    }
}
