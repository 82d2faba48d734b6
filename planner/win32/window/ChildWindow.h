#pragma once
#include <windows.h>

#include "SchemeColours.h"
#include "controls/Control.h"

// What a form's window asks of the native window of one of its controls.
// The peers implement it; this layer never knows their kinds.
class ChildWindow : public ControlPeer {
public:
    virtual void Create(HWND parent, int id) = 0;
    // nullptr while it has no window: a box then draws it with PaintInto.
    virtual HWND Handle() const = 0;
    virtual TControl& Control() const = 0;

    // Its form's dpi changed (FormWindow::Rescale): it takes its font, place
    // and size at the new dpi, as it would have been made at it.
    virtual void Rescale() {}

    // Takes the keyboard focus and so belongs in the tab order.
    virtual bool Focusable() const { return false; }
    // Holds other controls and lays them out.
    virtual bool IsContainer() const { return false; }
    // The part of its window that its aligned children share.
    virtual RECT ContentRect() const;
    // The ground its children paint their background with, and their text on it.
    virtual Ground Background() const { return FaceGround(); }

    // Notifications from the window: WM_COMMAND codes and WM_HSCROLL requests.
    virtual void Command(int /*code*/) {}
    virtual void Scroll(int /*request*/) {}
    // WM_CTLCOLOR*: colours for drawing this control; nullptr leaves the default.
    virtual HBRUSH Colors(HDC /*dc*/) { return nullptr; }
    // Draws the control into another window's picture (what lies beneath a
    // transparent picture); false when it has nothing of its own to draw.
    virtual bool PaintInto(HDC /*dc*/, POINT /*origin*/) { return false; }
};
