#pragma once
#include "NativePeer.h"
#include "controls/SpinEdit.h"

// A spin field: a system edit field with our pair of up and down buttons at
// its right end. Typing is filtered by the field's rule, the buttons and the
// Up and Down keys step it, and the field's text is mirrored both ways.
class SpinEditPeer : public NativePeer {
public:
    SpinEditPeer(FormWindow& form, TSpinEdit& spin) : NativePeer(form, spin), spin_(spin) {}

    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Rescale() override;
    void Command(int code) override;
    bool Focusable() const override { return true; }

    AccessibleFacts Accessible(HWND part) const override;

    void Step(bool up);

private:
    // The buttons at the field's right end, the text kept clear of them.
    void PlaceButtons();

    TSpinEdit& spin_;
    HWND buttons_ = nullptr;
};
