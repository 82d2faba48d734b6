#pragma once
#include <windows.h>

#include "controls/Containers.h"
#include "controls/TextControls.h"
#include "ChildWindow.h"

class FormWindow;

// A decoration that takes no input, drawn by the box it stands in instead of
// a window of its own: each child window costs the start some server work.
class BoxDrawnPeer : public ChildWindow {
public:
    BoxDrawnPeer(FormWindow& form, TControl& control) : form_(form), control_(control) {}

    void Create(HWND parent, int id) override;
    HWND Handle() const override { return nullptr; }
    TControl& Control() const override { return control_; }
    // Has the box redraw where the decoration was and where it is now.
    void Refresh() override;
    // Its place at the form's new dpi; the box is painted afresh after it.
    void Rescale() override;
    bool PaintInto(HDC dc, POINT origin) override;

protected:
    FormWindow& Form() const { return form_; }
    HWND Box() const { return box_; }
    // Where it stands in its box, for its current state.
    virtual RECT Place() const = 0;
    virtual void Draw(HDC dc, const RECT& place) = 0;

private:
    FormWindow& form_;
    TControl& control_;
    HWND box_ = nullptr;
    RECT drawn_{};  // its place as last drawn; empty while hidden
};

// A label in the form's font, in the box's text colour on its background, sized to its text.
class BoxLabelPeer : public BoxDrawnPeer {
public:
    BoxLabelPeer(FormWindow& form, TLabel& label) : BoxDrawnPeer(form, label), label_(label) {}

protected:
    RECT Place() const override;
    void Draw(HDC dc, const RECT& place) override;

private:
    TLabel& label_;
};

class BoxBevelPeer : public BoxDrawnPeer {
public:
    BoxBevelPeer(FormWindow& form, TBevel& bevel) : BoxDrawnPeer(form, bevel), bevel_(bevel) {}

protected:
    RECT Place() const override;
    void Draw(HDC dc, const RECT& place) override;

private:
    TBevel& bevel_;
};
