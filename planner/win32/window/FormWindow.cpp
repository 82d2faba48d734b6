#include "FormWindow.h"

#include "ApplicationWindow.h"
#include "ScreenPlacement.h"

#include <algorithm>
#include <climits>

#include "ControlIds.h"
#include "Fonts.h"
#include "Layout.h"
#include "MenuBar.h"
#include "MonitorDpi.h"
#include "Scaling.h"
#include "WindowRouting.h"
#include "core/Dialogs.h"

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

DWORD ExStyleFor(BorderStyle border) {
    return WS_EX_CONTROLPARENT | (border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
}

}  // namespace

FormWindow::FormWindow(TForm& form, HWND owner, const ChildMaker& makeChild)
    : form_(form), owner_(owner), makeChild_(makeChild), focus_(form) {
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
    return FormFont(dpi_);
}

// A sizable window is designed by its outer size, the fixed ones by their
// client area, framed as Windows frames them at `dpi`.
SIZE FormWindow::DesignSizeAt(int dpi) const {
    RECT rect{0, 0, ::Scaled(form_.BoundsRect.Width, dpi), ::Scaled(form_.BoundsRect.Height, dpi)};
    if (form_.Border == BorderStyle::Dialog)
        AdjustWindowRectForDpi(rect, StyleFor(form_.Border), false, ExStyleFor(form_.Border), dpi);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// The window's outer size at another dpi: its design size there, unless the
// user has sized it (only a sizable window lets him): then his size, scaled.
SIZE FormWindow::OuterSizeAt(int dpi) const {
    RECT now{};
    GetWindowRect(hwnd_, &now);
    const SIZE size{now.right - now.left, now.bottom - now.top};
    const SIZE designed = DesignSizeAt(dpi_);
    if (form_.Border != BorderStyle::Sizeable || (size.cx == designed.cx && size.cy == designed.cy))
        return DesignSizeAt(dpi);
    return SIZE{MulDivRounded(size.cx, dpi, dpi_), MulDivRounded(size.cy, dpi, dpi_)};
}

void FormWindow::CreateWindowFor(HWND owner) {
    SIZE size = DesignSizeAt(dpi_);
    HMENU menuBar = menu_ ? BuildMenuBar(*menu_) : nullptr;
    hwnd_ = CreateWindowExA(ExStyleFor(form_.Border), FormClass, form_.Caption.c_str(), StyleFor(form_.Border),
                            CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, owner, menuBar, GetModuleHandleA(nullptr),
                            nullptr);
    // Where each screen has its own dpi, the window takes the one of the
    // screen it was made on; its controls are made after this.
    if (const int dpi = WindowDpi(hwnd_); dpi != dpi_) {
        dpi_ = dpi;
        size = DesignSizeAt(dpi_);
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    focus_.Attach(hwnd_);
}

// Every control takes its font, place and size at the new dpi, the aligned
// ones their share of the window in its new size, and everything is painted
// afresh, the pictures from the set for the new dpi: the window is then, control
// by control, the window started at that dpi. Windows suggests the window's
// new place and size (the size this window asked for in
// WM_GETDPISCALEDSIZE, where Windows asks), keeping it on the screen it
// moved to.
void FormWindow::Rescale(int dpi, const RECT* suggested) {
    if (!hwnd_ || dpi <= 0) return;
    const SIZE size = OuterSizeAt(dpi);
    dpi_ = dpi;
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    for (auto& child : children_) child->Rescale();
    if (suggested) {
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A new size lays the window out by itself; the same size does not.
    LayoutChildren(nullptr);
    for (auto& child : children_)
        if (child->IsContainer() && child->Handle()) LayoutChildren(&child->Control());
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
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

void FormWindow::LayoutChildren(const TControl* container) {
    RECT area{};
    if (!container) {
        GetClientRect(hwnd_, &area);
    } else if (ChildWindow* window = WindowOf(*container)) {
        area = window->ContentRect();
    }
    PlaceAligned(ChildrenOf(container), area, dpi_);
}

// A window not made yet takes the menu bar as it is made, so that its
// controls are laid out once.
void FormWindow::SetMenu(const std::vector<TMenuItem>& menu) {
    menu_ = &menu;
    accelerators_ = BuildAccelerators(menu);
    if (!hwnd_) return;
    ::SetMenu(hwnd_, BuildMenuBar(menu));
    // The menu bar takes its room from the client area; the outer size stays.
    SetWindowPos(hwnd_, nullptr, 0, 0, Scaled(form_.BoundsRect.Width), Scaled(form_.BoundsRect.Height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::Refresh() {
    if (form_.Visible()) {
        Realize();
        if (IsWindowVisible(hwnd_)) {
            // The form moved the focus to a control.
            const TControl* active = form_.ActiveControl();
            if (ChildWindow* window = active ? WindowOf(*active) : nullptr) focus_.Follow(window->Handle());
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
    std::vector<HWND> windows;
    for (FormWindow* window : Windows()) windows.push_back(window->hwnd_);
    modal_.Begin(hwnd_, windows);
}

void FormWindow::EndModal() {
    modal_.End();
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
        case WM_CLOSE:
            // The user's close (the close button, the system menu, Alt+F4,
            // which DefWindowProc turns into this message) runs the form's
            // close handling; an error keeps the window open.
            if (form_.UserCanClose) RunAction([this] { form_.Close(); });
            return 0;
        case WM_SIZE:
            LayoutChildren(nullptr);
            return 0;
        case kGetDpiScaledSizeMessage:
            // Windows 10 (from 1703) asks the size the window wants at a new
            // dpi before it suggests a place for it (WM_DPICHANGED below).
            if (!lParam) break;
            *reinterpret_cast<SIZE*>(lParam) = OuterSizeAt(HIWORD(wParam));
            return TRUE;
        case kDpiChangedMessage:
            // The window moved to a screen of another scale, or its screen's
            // scale changed: the new dpi, and the place Windows suggests.
            Rescale(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            // The user chose other colours (a high-contrast scheme): the
            // controls paint with the system's colours as they are now, so a
            // repaint of everything shows them. The system tells only the
            // top-level windows.
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                focus_.Remember();
            else if (!HIWORD(wParam))
                focus_.Restore();
            return 0;
        case WM_SETFOCUS:
            focus_.Restore();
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
