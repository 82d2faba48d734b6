#pragma once
#include "controls/ComboBox.h"
#include "NativePeer.h"

// An editable drop-down box. A pick from the list and each key typed go
// through the box's own operations, so its completion works as it does
// headless; the completed rest shows selected.
class ComboBoxPeer : public NativePeer {
public:
    ComboBoxPeer(FormWindow& form, TComboBox& combo) : NativePeer(form, combo), combo_(combo) {}

    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Rescale() override;
    void Command(int code) override;
    bool Focusable() const override { return true; }
    AccessibleFacts Accessible(HWND part) const override;

    // A character typed into the text part; false leaves it to the system.
    bool Typed(HWND field, char c);
    // A key pressed in the text part, before the system handles it.
    void KeyDown(int key, bool alt);

private:
    enum class Closing { Unsaid, Chosen, Cancelled };

    void FitToPlace();
    void PickSelected();
    void ShowChosen();

    TComboBox& combo_;
    HWND field_ = nullptr;
    Closing closing_ = Closing::Unsaid;
};
