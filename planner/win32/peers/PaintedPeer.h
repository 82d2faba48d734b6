#pragma once
#include "NativePeer.h"

// A control drawn by the program itself (panels, group boxes, gauges,
// pictures, bevels), in a window of our own class.
class PaintedPeer : public NativePeer {
public:
    using NativePeer::NativePeer;

    // Draws the whole control; `dc` is an off-screen picture of the client area.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    // Other messages; true when answered.
    virtual bool Message(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT& /*result*/) { return false; }

protected:
    void CreatePainted(HWND parent, int id, DWORD style = 0, DWORD exStyle = 0);
    // Repaints the control and whatever overlaps it (a picture over a gauge).
    void Repaint();
};
