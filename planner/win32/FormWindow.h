#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "Form.h"
#include "Menu.h"
#include "NativePeer.h"

// The native window of one form: a top-level window holding a native control
// for each of the form's controls. It mirrors the form's visibility, lays the
// aligned controls out when its size changes and hands the user's input to
// the controls, each dispatch as one user action.
class FormWindow : public ControlPeer {
public:
    FormWindow(TForm& form, HWND owner);
    ~FormWindow() override;

    static FormWindow* Of(const TForm& form);
    static FormWindow* ForHandle(HWND hwnd);
    static const std::vector<FormWindow*>& All();

    TForm& Form() const { return form_; }
    HWND Handle() const { return hwnd_; }
    HFONT Font() const;

    // A main menu with its shortcuts, which work from anywhere in the window.
    void SetMenu(const std::vector<TMenuItem>& menu);
    HACCEL Accelerators() const { return accelerators_; }

    // The form's visibility changed.
    void Refresh() override;

    // Places the aligned children of a container (nullptr: the window itself).
    void LayoutChildren(const TControl* container);
    // A control's window received the keyboard focus.
    void ControlFocused(TControl& control);

    // While this form is shown modally, the program's other windows take no input.
    void BeginModal();
    void EndModal();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    NativePeer* PeerFor(const TControl& control) const;
    std::vector<NativePeer*> ChildrenOf(const TControl* container) const;

private:
    void CreateWindowFor(HWND owner);
    void CreateControls();
    void ArrangeTabOrder(const TControl* container);
    void RememberFocus();
    void RestoreFocus();

    TForm& form_;
    HWND hwnd_ = nullptr;
    std::vector<std::unique_ptr<NativePeer>> peers_;
    const std::vector<TMenuItem>* menu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HWND focus_ = nullptr;
    bool shownBefore_ = false;
    std::vector<HWND> disabledByModal_;
};
