#include "PaintedPeers.h"

#include <oleacc.h>

#include <algorithm>

#include "FormWindow.h"
#include "Pictures.h"
#include "Scaling.h"
#include "SchemeColours.h"
#include "SeeThrough.h"
#include "WindowRouting.h"

namespace {

// The background of the window a control stands in.
HBRUSH ParentBackground(const NativePeer& peer) {
    HWND parent = GetParent(peer.Handle());
    if (ChildWindow* box = ChildOf(parent)) return box->Background().brush;
    return FaceGround().brush;
}

int TextHeight(HDC dc) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The picture's design size times the window's scale, so that what lies
// beneath it (a gauge, placed by the same scale) shows where it shows at
// 96 dpi, and a centred picture keeps its size in a larger place: grown past
// it, it would be cut at its edges.
PictureSizer ShownSize(int dpi) {
    return [dpi](SIZE design) { return SIZE{Scaled(design.cx, dpi), Scaled(design.cy, dpi)}; };
}

// Where a centred picture leaves its place larger (a wider window, or a pixel
// of rounding), its edge rows and columns run on to the place's edges, so the
// band beside it continues it rather than showing the face.
void ContinueEdges(HDC dc, const RECT& client, HDC source, const RECT& shown) {
    const int width = shown.right - shown.left, height = shown.bottom - shown.top;
    // Pixels (fromX, fromY, fromW x fromH) of the picture stretched over a part of the place.
    const auto runOn = [&](int left, int top, int right, int bottom, int fromX, int fromY, int fromW, int fromH) {
        if (right > left && bottom > top)
            StretchBlt(dc, left, top, right - left, bottom - top, source, fromX, fromY, fromW, fromH, SRCCOPY);
    };
    for (const bool leftSide : {true, false}) {
        const int left = leftSide ? client.left : shown.right, right = leftSide ? shown.left : client.right;
        const int column = leftSide ? 0 : width - 1;
        runOn(left, client.top, right, shown.top, column, 0, 1, 1);
        runOn(left, shown.top, right, shown.bottom, column, 0, 1, height);
        runOn(left, shown.bottom, right, client.bottom, column, height - 1, 1, 1);
    }
    runOn(shown.left, client.top, shown.right, shown.top, 0, 0, width, 1);
    runOn(shown.left, shown.bottom, shown.right, client.bottom, 0, height - 1, width, 1);
}

}  // namespace

BoxPeer::BoxPeer(FormWindow& form, TPanel& panel) : PaintedPeer(form, panel), bevelWidth_(panel.BevelWidth) {}
BoxPeer::BoxPeer(FormWindow& form, TGroupBox& box) : PaintedPeer(form, box), caption_(&box.Caption) {}

void BoxPeer::Create(HWND parent, int id) {
    CreatePainted(parent, id, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

// A group box reads as the group of the controls in it, by its caption.
AccessibleFacts BoxPeer::Accessible(HWND part) const {
    AccessibleFacts facts = PaintedPeer::Accessible(part);
    if (caption_) {
        facts.name = *caption_;
        facts.role = ROLE_SYSTEM_GROUPING;
    }
    return facts;
}

// A group box wears the design's silver, unless the user's scheme must win
// behind its caption and labels; a panel the scheme's face.
Ground BoxPeer::Background() const {
    return caption_ ? BoxGround(static_cast<COLORREF>(Color::Silver)) : FaceGround();
}

// A panel's children keep clear of its bevel; a group box's of its caption
// and frame.
RECT BoxPeer::ContentRect() const {
    RECT rect{};
    GetClientRect(hwnd_, &rect);
    if (caption_) {
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, Form().Font());
        rect.top += TextHeight(dc);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        InflateRect(&rect, -2, -2);
    } else {
        InflateRect(&rect, -bevelWidth_, -bevelWidth_);
    }
    return rect;
}

void BoxPeer::Paint(HDC dc, const RECT& client) {
    const Ground background = Background();
    FillRect(dc, &client, background.brush);
    if (caption_) {
        const int textHeight = TextHeight(dc);
        RECT frame = client;
        frame.top = textHeight / 2 - 1;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        LOGBRUSH colour{};
        GetObject(background.brush, sizeof colour, &colour);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, colour.lbColor);
        SetTextColor(dc, background.text);
        // Set in from the frame's corner as far as the rest scales.
        TextOutA(dc, Form().Scaled(8), 0, caption_->c_str(), static_cast<int>(caption_->size()));
    } else {
        PaintBevel(dc, client);
    }
    for (ChildWindow* child : Form().ChildrenOf(&Control(), FormWindow::Kind::Windowless))
        child->PaintInto(dc, POINT{0, 0});
}

void BoxPeer::PaintBevel(HDC dc, const RECT& client) {
    RECT frame = client;
    for (int i = 0; i < bevelWidth_; ++i) {
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, frame.left, frame.bottom - 1, nullptr);
        LineTo(dc, frame.left, frame.top);
        LineTo(dc, frame.right - 1, frame.top);
        SelectObject(dc, dark);
        LineTo(dc, frame.right - 1, frame.bottom - 1);
        LineTo(dc, frame.left - 1, frame.bottom - 1);
        SelectObject(dc, old);
        DeleteObject(light);
        DeleteObject(dark);
        InflateRect(&frame, -1, -1);
    }
}

void GaugePeer::Create(HWND parent, int id) {
    CreatePainted(parent, id);
}

void GaugePeer::Refresh() {
    PaintedPeer::Refresh();
    SetText(gauge_.PercentText());
    Repaint();
}

AccessibleFacts GaugePeer::Accessible(HWND part) const {
    AccessibleFacts facts = PaintedPeer::Accessible(part);
    facts.role = ROLE_SYSTEM_PROGRESSBAR;
    facts.value = gauge_.PercentText();
    return facts;
}

void GaugePeer::Paint(HDC dc, const RECT& client) {
    // The frame is no colour of the design: the scheme's window frame.
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    const int width = inner.right - inner.left;
    const int height = inner.bottom - inner.top;
    if (width <= 0 || height <= 0) return;
    FillColor(dc, inner, static_cast<COLORREF>(gauge_.BackColor));
    RECT bar = inner;
    bar.right = inner.left + gauge_.BarWidth(width);
    FillColor(dc, bar, static_cast<COLORREF>(gauge_.ForeColor));

    // The text in white on black, laid over the bar by exclusive-or.
    HDC text = CreateCompatibleDC(dc);
    HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldPicture = SelectObject(text, picture);
    HGDIOBJ oldFont = SelectObject(text, Form().Font());
    RECT area{0, 0, width, height};
    FillRect(text, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(text, TRANSPARENT);
    SetTextColor(text, RGB(255, 255, 255));
    const std::string percent = gauge_.PercentText();
    DrawTextA(text, percent.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    BitBlt(dc, inner.left, inner.top, width, height, text, 0, 0, SRCINVERT);
    SelectObject(text, oldFont);
    SelectObject(text, oldPicture);
    DeleteObject(picture);
    DeleteDC(text);
}

bool GaugePeer::PaintInto(HDC dc, POINT origin) {
    RECT client;
    GetClientRect(hwnd_, &client);
    POINT previous;
    SetViewportOrgEx(dc, origin.x, origin.y, &previous);
    Paint(dc, client);
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    return true;
}

void PicturePeer::Create(HWND parent, int id) {
    CreatePainted(parent, id);
}

// The controls beneath the picture in the same parent, drawn first.
void PicturePeer::PaintBeneath(HDC dc) {
    RECT mine;
    GetWindowRect(hwnd_, &mine);
    for (ChildWindow* sibling : Form().ChildrenOf(Form().Form().ParentOf(image_))) {
        if (sibling == this) break;  // the rest lie above
        RECT theirs;
        GetWindowRect(sibling->Handle(), &theirs);
        RECT overlap;
        if (!IntersectRect(&overlap, &mine, &theirs)) continue;
        sibling->PaintInto(dc, POINT{theirs.left - mine.left, theirs.top - mine.top});
    }
}

void PicturePeer::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, ParentBackground(*this));
    if (image_.Transparent) PaintBeneath(dc);
    HBITMAP bitmap = GetPicture(image_.Picture, ShownSize(Form().Dpi()), image_.Transparent, Form().Dpi());
    if (!bitmap) return;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    int x = 0, y = 0;
    if (image_.Center) {
        x = (client.right - info.bmWidth) / 2;
        y = (client.bottom - info.bmHeight) / 2;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    if (image_.Transparent) {
        // The see-through colour is that of the bottom-left pixel (black).
        const COLORREF clear = GetPixel(source, 0, info.bmHeight - 1);
        DrawSeeThrough(dc, x, y, info.bmWidth, info.bmHeight, source, clear);
    } else {
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        if (image_.Center) ContinueEdges(dc, client, source, RECT{x, y, x + info.bmWidth, y + info.bmHeight});
    }
    SelectObject(source, old);
    DeleteDC(source);
}

void BevelPeer::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, ParentBackground(*this));
    RECT line = client;
    UINT side = BF_LEFT;
    if (bevel_.Shape == BevelShape::TopLine) side = BF_TOP;
    if (bevel_.Shape == BevelShape::BottomLine) side = BF_BOTTOM;
    DrawEdge(dc, &line, EDGE_ETCHED, side);
}
