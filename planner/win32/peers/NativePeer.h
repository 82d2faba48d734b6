#pragma once
#include <windows.h>

#include <string>

#include "AccessibleObject.h"
#include "ChildWindow.h"

class FormWindow;

// The native side of one control: creates its window and mirrors the
// control's state into it (Refresh); the form's window hands it the
// notifications its window sends.
class NativePeer : public ChildWindow {
public:
    NativePeer(FormWindow& form, TControl& control) : form_(form), control_(control) {}

    HWND Handle() const override { return hwnd_; }
    TControl& Control() const override { return control_; }
    FormWindow& Form() const { return form_; }

    void Refresh() override;
    // Its place and font at the form's new dpi.
    void Rescale() override;

    // What assistive tools are told about `part`, one of the control's windows.
    virtual AccessibleFacts Accessible(HWND /*part*/) const {
        return {control_.AccessibleName ? control_.AccessibleName : "", 0, ""};
    }

protected:
    // The font its window is set in: the form's, at the form's dpi.
    virtual HFONT Font() const;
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
