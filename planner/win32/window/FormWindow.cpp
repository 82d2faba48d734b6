#include "FormWindow.h"

#include "ApplicationWindow.h"
#include "ScreenPlacement.h"

#include <algorithm>
#include <climits>

#include "ControlIds.h"
#include "core/Dialogs.h"
#include "Fonts.h"
#include "MenuBar.h"
#include "controls/Timer.h"
#include "WindowClasses.h"

namespace {

std::vector<FormWindow*>& Windows() {
    static std::vector<FormWindow*> windows;
    return windows;
}

DWORD StyleFor(BorderStyle border) {
    switch (border) {
        case BorderStyle::Sizeable:
            return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
        case BorderStyle::Dialog:
            return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        default:
            return WS_POPUP | WS_CLIPCHILDREN;
    }
}

}  // namespace

FormWindow::FormWindow(TForm& form, HWND owner, const ChildMaker& makeChild)
    : form_(form), owner_(owner), makeChild_(makeChild) {
    Windows().push_back(this);
    form_.AttachPeer(this);
}

void FormWindow::Realize() {
    if (hwnd_) return;
    CreateWindowFor(owner_);
    CreateControls();
}

HWND FormWindow::Handle() {
    Realize();
    return hwnd_;
}

FormWindow::~FormWindow() {
    form_.AttachPeer(nullptr);
    for (auto& child : children_) child->Control().AttachPeer(nullptr);
    auto& all = Windows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
    if (hwnd_) DestroyWindow(hwnd_);
}

FormWindow* FormWindow::Of(const TForm& form) {
    for (FormWindow* window : Windows())
        if (&window->form_ == &form) return window;
    return nullptr;
}

FormWindow* FormWindow::ForHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (FormWindow* window : Windows())
        if (window->hwnd_ == hwnd) return window;
    return nullptr;
}

const std::vector<FormWindow*>& FormWindow::All() {
    return Windows();
}

HFONT FormWindow::Font() const {
    return FormFont();
}

// A sizable window is designed by its outer size, the fixed ones by their
// client area.
void FormWindow::CreateWindowFor(HWND owner) {
    const DWORD style = StyleFor(form_.Border);
    const DWORD exStyle = WS_EX_CONTROLPARENT | (form_.Border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
    RECT rect{0, 0, form_.BoundsRect.Width, form_.BoundsRect.Height};
    if (form_.Border == BorderStyle::Dialog) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    HMENU menuBar = menu_ ? BuildMenuBar(*menu_) : nullptr;
    hwnd_ = CreateWindowExA(exStyle, FormClass, form_.Caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            rect.right - rect.left, rect.bottom - rect.top, owner, menuBar, GetModuleHandleA(nullptr),
                            nullptr);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

void FormWindow::CreateControls() {
    CreateShownControls();
    LayoutChildren(nullptr);
}

void FormWindow::CreateControlsWithin(const TControl& container) {
    if (!hwnd_ || !WindowOf(container)) return;
    for (const TControl* parent : CreateShownControls()) LayoutChildren(parent);
}

// Makes the windows not made yet of the controls that stand on the form or
// in a box that shows (each window was sized, and its children laid out,
// before they existed); returns the boxes that received them. A new window
// goes beneath its siblings, so the siblings are made in their tab order and
// need no moving. The children stay listed in the form's order, which the
// layout and the pictures' see-through drawing follow.
std::vector<const TControl*> FormWindow::CreateShownControls() {
    std::vector<const TControl*> filled;
    std::vector<const TControl*> boxes{nullptr};
    for (auto& child : children_)
        if (child->IsContainer()) boxes.push_back(&child->Control());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TControl* box = boxes[i];
        if (box && !box->Visible()) continue;
        std::vector<std::unique_ptr<ChildWindow>> made;
        for (TControl* control : form_.Controls) {
            if (form_.ParentOf(*control) != box || WindowOf(*control)) continue;
            if (std::unique_ptr<ChildWindow> child = makeChild_(*this, *control)) made.push_back(std::move(child));
        }
        if (made.empty()) continue;
        std::stable_sort(made.begin(), made.end(),
                         [this](const auto& a, const auto& b) { return BeforeInTabOrder(a.get(), b.get()); });
        HWND parent = box ? WindowOf(*box)->Handle() : hwnd_;
        for (auto& child : made) {
            TControl& control = child->Control();
            child->Create(parent, ControlId(form_, control));
            control.AttachPeer(child.get());
            if (child->IsContainer()) boxes.push_back(&control);
            children_.push_back(std::move(child));
            children_.back()->Refresh();
        }
        filled.push_back(box);
    }
    std::stable_sort(children_.begin(), children_.end(), [this](const auto& a, const auto& b) {
        return ControlId(form_, a->Control()) < ControlId(form_, b->Control());
    });
    return filled;
}

ChildWindow* FormWindow::WindowOf(const TControl& control) const {
    for (auto& child : children_)
        if (&child->Control() == &control) return child.get();
    return nullptr;
}

std::vector<ChildWindow*> FormWindow::ChildrenOf(const TControl* container, Kind kind) const {
    std::vector<ChildWindow*> children;
    for (auto& child : children_) {
        const bool windowed = child->Handle() != nullptr;
        if (form_.ParentOf(child->Control()) == container && windowed == (kind == Kind::Windowed))
            children.push_back(child.get());
    }
    return children;
}

// The dialog manager tabs through the windows in z-order, so the windows that
// take the focus go on top in their tab order; the painted ones follow, each
// later one over the earlier (a picture over its gauge).
bool FormWindow::BeforeInTabOrder(const ChildWindow* a, const ChildWindow* b) const {
    auto index = [&](const ChildWindow* child) { return ControlId(form_, child->Control()); };
    auto inTabOrder = [](const ChildWindow* child) { return child->Focusable() || child->IsContainer(); };
    if (inTabOrder(a) != inTabOrder(b)) return inTabOrder(a);
    if (inTabOrder(a)) {
        int orderA = a->Control().TabOrder < 0 ? INT_MAX : a->Control().TabOrder;
        int orderB = b->Control().TabOrder < 0 ? INT_MAX : b->Control().TabOrder;
        return orderA != orderB ? orderA < orderB : index(a) < index(b);
    }
    return index(a) > index(b);
}

// Controls aligned to the top and bottom take their height from the edges
// inwards, in their order; a client-aligned one fills what remains.
void FormWindow::LayoutChildren(const TControl* container) {
    RECT rest{};
    if (!container) {
        GetClientRect(hwnd_, &rest);
    } else if (ChildWindow* window = WindowOf(*container)) {
        rest = window->ContentRect();
    }
    const std::vector<ChildWindow*> children = ChildrenOf(container);
    auto place = [](ChildWindow* child, int x, int y, int width, int height) {
        SetWindowPos(child->Handle(), nullptr, x, y, std::max(width, 0), std::max(height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (ChildWindow* child : children) {
            if (child->Control().Alignment != pass) continue;
            const int height = child->Control().BoundsRect.Height;
            const int width = rest.right - rest.left;
            if (pass == Align::Top) {
                place(child, rest.left, rest.top, width, height);
                rest.top += height;
            } else if (pass == Align::Bottom) {
                place(child, rest.left, rest.bottom - height, width, height);
                rest.bottom -= height;
            } else {
                place(child, rest.left, rest.top, width, rest.bottom - rest.top);
            }
        }
    }
}

// A window not made yet takes the menu bar as it is made, so that its
// controls are laid out once.
void FormWindow::SetMenu(const std::vector<TMenuItem>& menu) {
    menu_ = &menu;
    accelerators_ = BuildAccelerators(menu);
    if (!hwnd_) return;
    ::SetMenu(hwnd_, BuildMenuBar(menu));
    // The menu bar takes its room from the client area; the outer size stays.
    SetWindowPos(hwnd_, nullptr, 0, 0, form_.BoundsRect.Width, form_.BoundsRect.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::Refresh() {
    if (form_.Visible()) {
        Realize();
        if (IsWindowVisible(hwnd_)) {
            FollowFocus();
            return;
        }
        if (!shownBefore_) CentreOnScreen(hwnd_);
        shownBefore_ = true;
        // A window without a border (the splash screen) takes no input, so
        // it shows without taking the activation. Wine relies on this too:
        // it hands an activated window to the window manager, and hiding one
        // then waits until the manager has taken it (two seconds without one).
        ShowWindow(hwnd_, form_.Border == BorderStyle::None ? SW_SHOWNA : SW_SHOW);
        UpdateWindow(hwnd_);
    } else if (IsWindowVisible(hwnd_)) {
        // The owner is enabled again first, so that it takes the activation back.
        EndModal();
        ShowWindow(hwnd_, SW_HIDE);
    }
}

void FormWindow::BeginModal() {
    for (FormWindow* other : Windows()) {
        if (other == this || !IsWindowEnabled(other->hwnd_)) continue;
        EnableWindow(other->hwnd_, FALSE);
        disabledByModal_.push_back(other->hwnd_);
    }
}

void FormWindow::EndModal() {
    for (HWND other : disabledByModal_) EnableWindow(other, TRUE);
    disabledByModal_.clear();
}

void FormWindow::ControlFocused(TControl& control) {
    focus_ = GetFocus();
    ownFocus_ = false;
    RunAction([&] { form_.FocusControl(control); });
}

// The form moved the focus to a control: its window takes it.
void FormWindow::FollowFocus() {
    TControl* control = form_.ActiveControl();
    ChildWindow* window = control ? WindowOf(*control) : nullptr;
    if (!window || !window->Handle() || GetFocus() == window->Handle()) return;
    ownFocus_ = false;
    SetFocus(window->Handle());
}

void FormWindow::FocusWindowItself() {
    focus_ = nullptr;
    ownFocus_ = true;
    SetFocus(hwnd_);
    form_.FocusSelf();
}

// Reachable: the window and every window between it and the form are shown
// and enabled. The dialog manager's search for a mnemonic (Alt+letter) walks
// only such windows and ends when it comes back to the focus; from a focus
// it cannot reach it would never end.
bool FormWindow::Reachable(HWND window) const {
    for (; window && window != hwnd_; window = GetParent(window)) {
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) return false;
    }
    return window == hwnd_;
}

void FormWindow::KeepFocusReachable() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus) && !Reachable(focus)) RunAction([this] { FocusWindowItself(); });
}

void FormWindow::RememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) focus_ = focus;
}

// An activated window gives the focus back to the control that had it, or
// else to the first one in the tab order; or keeps it itself.
void FormWindow::RestoreFocus() {
    if (ownFocus_) {
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        return;
    }
    HWND target = focus_;
    if (!target || !IsChild(hwnd_, target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (target && IsChild(hwnd_, target)) SetFocus(target);
}

LRESULT FormWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (RouteChildNotice(nullptr, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_COMMAND:
            if (menu_) {
                if (const TMenuItem* item = MenuItemById(*menu_, LOWORD(wParam)); item && item->OnClick)
                    RunAction(item->OnClick);
            }
            return 0;
        case WM_TIMER:
            for (auto& child : children_) {
                if (static_cast<WPARAM>(ControlId(form_, child->Control())) != wParam) continue;
                if (auto* timer = dynamic_cast<TTimer*>(&child->Control())) RunAction([timer] { timer->Elapse(); });
            }
            return 0;
        case WM_CLOSE:
            // The user's close (the close button, the system menu, Alt+F4,
            // which DefWindowProc turns into this message) runs the form's
            // close handling; an error keeps the window open.
            if (form_.UserCanClose) RunAction([this] { form_.Close(); });
            return 0;
        case WM_SIZE:
            LayoutChildren(nullptr);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                RememberFocus();
            else if (!HIWORD(wParam))
                RestoreFocus();
            return 0;
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && IsApplicationWindow(GetWindow(hwnd_, GW_OWNER))) {
                ShowWindow(GetWindow(hwnd_, GW_OWNER), SW_MINIMIZE);
                return 0;
            }
            break;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}
