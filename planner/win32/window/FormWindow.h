#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "ChildWindow.h"
#include "FocusKeeper.h"
#include "ModalScope.h"
#include "Scaling.h"
#include "forms/Form.h"
#include "controls/Menu.h"

class FormWindow;
// Makes the native window of a control of a form; nullptr for a kind without one.
using ChildMaker = std::function<std::unique_ptr<ChildWindow>(FormWindow& form, TControl& control)>;

// The native window of one form: a top-level window holding a native control
// for each of the form's controls. It makes the windows, mirrors the form's
// visibility, lays the aligned controls out (Layout) when its size changes,
// keeps the focus (FocusKeeper) and hands the user's input to the controls,
// each dispatch as one user action. The windows are made when first needed
// (shown, or asked for), so a window not yet opened costs nothing at start;
// its controls then take the state that they hold. So do the controls in a
// hidden box: they are made when the box first shows. Each window has its own
// dpi, that of the screen it stands on, and lays itself out again when
// Windows tells it of a new one (MonitorDpi.h).
class FormWindow : public ControlPeer {
public:
    FormWindow(TForm& form, HWND owner, const ChildMaker& makeChild);
    ~FormWindow() override;

    static FormWindow* Of(const TForm& form);
    static FormWindow* ForHandle(HWND hwnd);
    static const std::vector<FormWindow*>& All();

    TForm& Form() const { return form_; }
    HWND Handle();
    // The window's dpi, design pixels scaled to it, and the form's font at it.
    int Dpi() const { return dpi_; }
    int Scaled(int designPixels) const { return ::Scaled(designPixels, dpi_); }
    HFONT Font() const;

    // A main menu with its shortcuts, which work from anywhere in the window.
    void SetMenu(const std::vector<TMenuItem>& menu);
    HACCEL Accelerators() const { return accelerators_; }

    // The form's visibility changed, or the form moved the focus.
    void Refresh() override;

    // Makes the windows of the controls in a box that is about to show.
    void CreateControlsWithin(const TControl& container);
    // Places the aligned children of a container (nullptr: the window itself).
    void LayoutChildren(const TControl* container);
    // Where the keyboard focus is and goes.
    FocusKeeper& Focus() { return focus_; }

    // Lays the window out at another dpi (WM_DPICHANGED): in `suggested`
    // (screen coordinates), or nullptr: where it is, in its size at that dpi.
    void Rescale(int dpi, const RECT* suggested);

    // While this form is shown modally, the program's other windows take no input.
    void BeginModal();
    void EndModal();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    ChildWindow* WindowOf(const TControl& control) const;
    // The children with a window of their own, or those without one, which
    // the container draws.
    enum class Kind { Windowed, Windowless };
    std::vector<ChildWindow*> ChildrenOf(const TControl* container, Kind kind = Kind::Windowed) const;

private:
    void CreateWindowFor(HWND owner);
    SIZE DesignSizeAt(int dpi) const;
    SIZE OuterSizeAt(int dpi) const;
    void CreateControls();
    std::vector<const TControl*> CreateShownControls();
    void Realize();
    bool BeforeInTabOrder(const ChildWindow* a, const ChildWindow* b) const;

    TForm& form_;
    HWND owner_;
    ChildMaker makeChild_;
    HWND hwnd_ = nullptr;
    int dpi_ = ScreenDpi();
    std::vector<std::unique_ptr<ChildWindow>> children_;
    const std::vector<TMenuItem>* menu_ = nullptr;
    HACCEL accelerators_ = nullptr;
    FocusKeeper focus_;
    bool shownBefore_ = false;
    ModalScope modal_;
};
