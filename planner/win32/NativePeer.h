#pragma once
#include <windows.h>

#include "Control.h"

class FormWindow;

// The native side of one control: creates its window and mirrors the
// control's state into it (Refresh); the parent window hands it the
// notifications its window sends.
class NativePeer : public ControlPeer {
public:
    NativePeer(FormWindow& form, TControl& control) : form_(form), control_(control) {}

    virtual void Create(HWND parent, int id) = 0;
    HWND Handle() const { return hwnd_; }
    TControl& Control() const { return control_; }
    FormWindow& Form() const { return form_; }

    // Takes the keyboard focus and so belongs in the tab order.
    virtual bool Focusable() const { return false; }
    // Holds other controls and lays them out.
    virtual bool IsContainer() const { return false; }
    // The part of its window that its aligned children share.
    virtual RECT ContentRect() const;
    // The brush its children paint their background with.
    virtual HBRUSH Background() const;

    // Notifications from the window: WM_COMMAND codes and WM_HSCROLL requests.
    virtual void Command(int /*code*/) {}
    virtual void Scroll(int /*request*/) {}
    // WM_CTLCOLOR*: colours for drawing this control; nullptr leaves the default.
    virtual HBRUSH Colors(HDC /*dc*/) { return nullptr; }
    // Draws the control into another window's picture (what lies beneath a
    // transparent picture); false when it has nothing of its own to draw.
    virtual bool PaintInto(HDC /*dc*/, POINT /*origin*/) { return false; }

    void Refresh() override;

protected:
    // The native window of the control, with the common child styles.
    HWND CreateChild(const char* windowClass, const char* text, DWORD style, DWORD exStyle, HWND parent, int id);
    // Sets the window's text when it differs (so no needless change notices).
    void SetText(const std::string& text);
    std::string Text() const;

    HWND hwnd_ = nullptr;

private:
    FormWindow& form_;
    TControl& control_;
};

std::string WindowText(HWND hwnd);
