#include "Form.h"

TApplication Application;

void TForm::AddControl(TControl& control, TControl* parent) {
    Controls.push_back(&control);
    parents_.push_back(parent);
}

TControl* TForm::ParentOf(const TControl& control) const {
    for (size_t i = 0; i < Controls.size(); ++i) {
        if (Controls[i] == &control) return parents_[i];
    }
    return nullptr;
}

void TForm::FocusControl(TControl& control) {
    if (active_ == &control) return;
    TControl* previous = active_;
    active_ = &control;
    if (previous) previous->FocusLost();
}

void TForm::SetFocusTo(TControl& control) {
    FocusControl(control);
    Mirror();
}

bool TForm::Contains(const TControl& container, const TControl* control) const {
    for (; control; control = ParentOf(*control))
        if (control == &container) return true;
    return false;
}

void TForm::FocusSelf() {
    TControl* previous = active_;
    active_ = nullptr;
    if (previous) previous->FocusLost();
}

// An error in the show handling still shows the window, with whatever the
// handling had set, and travels on to the caller.
void TForm::Show() {
    if (Visible()) return;
    showing_ = true;
    closedWhileShowing_ = false;
    struct ShowEnd {
        TForm& form;
        ~ShowEnd() {
            form.showing_ = false;
            if (!form.closedWhileShowing_) form.SetVisible(true);
        }
    } end{*this};
    FormShow();
}

void TForm::ShowModal() {
    modal_ = true;
    Show();
    // A program that is ending lets no modal window wait.
    if (Visible() && Application.Terminated) Close();
    if (Visible() && Application.Modal) Application.Modal->Run(*this);
    if (Visible()) SetVisible(false);  // a loop that ends leaves the window closed
    modal_ = false;
}

void TForm::Close() {
    FormClose();
    if (showing_) closedWhileShowing_ = true;
    SetVisible(false);
    if (IsMainForm) Application.Terminate();
}
