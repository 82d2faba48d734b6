#include "BoxDrawnPeers.h"

#include "Fonts.h"
#include "FormWindow.h"
#include "Scaling.h"
#include "WindowRouting.h"

namespace {

RECT PlaceOf(const FormWindow& form, const TControl& control) {
    return ScaledPlace(control.BoundsRect, form.Dpi());
}

// How a static control draws a left-aligned text.
constexpr UINT kLabelFormat = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;

}  // namespace

void BoxDrawnPeer::Create(HWND parent, int) {
    box_ = parent;
    if (control_.Visible()) drawn_ = Place();
}

void BoxDrawnPeer::Refresh() {
    RECT now{};
    if (control_.Visible()) now = Place();
    if (EqualRect(&now, &drawn_)) return;
    RECT both;
    UnionRect(&both, &now, &drawn_);
    drawn_ = now;
    InvalidateRect(box_, &both, FALSE);
}

void BoxDrawnPeer::Rescale() {
    drawn_ = control_.Visible() ? Place() : RECT{};
}

bool BoxDrawnPeer::PaintInto(HDC dc, POINT origin) {
    if (!control_.Visible()) return false;
    RECT place = drawn_;
    OffsetRect(&place, origin.x, origin.y);
    Draw(dc, place);
    return true;
}

RECT BoxLabelPeer::Place() const {
    RECT place = PlaceOf(Form(), label_);
    if (label_.Caption().empty()) return RECT{place.left, place.top, place.left, place.top};
    HDC dc = CreateCompatibleDC(nullptr);  // measures without asking the display
    HGDIOBJ old = SelectObject(dc, LineFont({}, label_.Caption(), Form().Dpi()));
    RECT extent{0, 0, 0, 0};
    DrawTextA(dc, label_.Caption().c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteDC(dc);
    return RECT{place.left, place.top, place.left + extent.right, place.top + extent.bottom};
}

void BoxLabelPeer::Draw(HDC dc, const RECT& place) {
    HGDIOBJ old = SelectObject(dc, LineFont({}, label_.Caption(), Form().Dpi()));
    SetBkMode(dc, TRANSPARENT);
    const ChildWindow* box = ChildOf(Box());
    SetTextColor(dc, (box ? box->Background() : FaceGround()).text);
    RECT text = place;
    DrawTextA(dc, label_.Caption().c_str(), -1, &text, kLabelFormat);
    SelectObject(dc, old);
}

RECT BoxBevelPeer::Place() const {
    return PlaceOf(Form(), bevel_);
}

void BoxBevelPeer::Draw(HDC dc, const RECT& place) {
    RECT line = place;
    UINT side = BF_LEFT;
    if (bevel_.Shape == BevelShape::TopLine) side = BF_TOP;
    if (bevel_.Shape == BevelShape::BottomLine) side = BF_BOTTOM;
    DrawEdge(dc, &line, EDGE_ETCHED, side);
}
