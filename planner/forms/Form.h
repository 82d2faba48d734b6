#pragma once
#include <string>
#include <vector>

#include "controls/Control.h"

class TForm;

// How a modal window waits: the window system runs a nested message loop, a
// test runs its script. Either returns once the form has closed.
class ModalLoop {
public:
    virtual ~ModalLoop() = default;
    virtual void Run(TForm& form) = 0;
};

// The program as a whole: its title and whether it has been told to end.
struct TApplication {
    std::string Title = "Lastora";
    bool Terminated = false;
    ModalLoop* Modal = nullptr;
    void Terminate() { Terminated = true; }
};
extern TApplication Application;

enum class BorderStyle { Sizeable, Dialog, None };

// A window. Closing hides it (the main window's closing ends the program);
// its controls keep their contents.
class TForm : public TControl {
public:
    TForm(std::string name, Bounds bounds, std::string caption)
        : TControl(std::move(name), bounds), Caption(std::move(caption)) {
        SetVisible(false);
    }

    const std::string Caption;
    BorderStyle Border = BorderStyle::Sizeable;
    bool IsMainForm = false;
    // False: the user cannot close it (close button, system menu, Alt+F4);
    // only the program does.
    bool UserCanClose = true;

    // Every control of the window, parents before their children.
    std::vector<TControl*> Controls;
    // The parent of each control (nullptr: the window itself), by control.
    TControl* ParentOf(const TControl& control) const;

    void Show();
    void ShowModal();
    void Hide() { SetVisible(false); }
    // Runs the close handling; an error there leaves the window open and
    // travels on to the caller.
    void Close();
    bool Modal() const { return modal_; }

    // The keyboard focus: moving it tells the control that had it.
    TControl* ActiveControl() const { return active_; }
    void FocusControl(TControl& control);
    // The program moves the focus to a control; the window system follows.
    void SetFocusTo(TControl& control);
    // Whether `control` stands in `container`, directly or deeper.
    bool Contains(const TControl& container, const TControl* control) const;
    // The window itself takes the focus, as when the focused control is hidden.
    void FocusSelf();

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    void AddControl(TControl& control, TControl* parent);

private:
    std::vector<TControl*> parents_;
    bool modal_ = false;
    TControl* active_ = nullptr;
    bool showing_ = false;
    bool closedWhileShowing_ = false;
};
