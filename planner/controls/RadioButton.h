#pragma once
#include <string>
#include <vector>

#include "Control.h"

// A radio button of a group: selecting it deselects the others, and its click
// handling runs only when it was not selected before.
class TRadioButton : public TControl {
public:
    TRadioButton(std::string name, Bounds bounds, std::string caption)
        : TControl(std::move(name), bounds), Caption(std::move(caption)) {}

    const std::string Caption;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void Click() { SetChecked(true); }  // the user's click

    // The other buttons of its group.
    std::vector<TRadioButton*> Siblings;

    Event OnClick;

private:
    bool checked_ = false;
};

inline void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Mirror();
    if (!checked) return;
    for (TRadioButton* other : Siblings) other->SetChecked(false);
    Fire(OnClick);
}
