#pragma once
#include "NativePeer.h"
#include "WindowClasses.h"

// A control drawn by the program itself in a window of PaintedClass.
class PaintedPeer : public NativePeer {
public:
    using NativePeer::NativePeer;

    // Draws the whole control; `dc` is an off-screen picture of the client area.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    // Other messages; true when answered.
    virtual bool Message(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& /*result*/) {
        return false;
    }

protected:
    void CreatePainted(HWND parent, int id, DWORD style = 0, DWORD exStyle = 0) {
        CreateChild(PaintedClass, "", style, exStyle, parent, id);
    }
    // Repaints the control and whatever overlaps it (a picture over a gauge).
    void Repaint();
};
