#include "FormWindow.h"

#include "ApplicationWindow.h"
#include "ScreenPlacement.h"

#include <algorithm>
#include <climits>

#include "ControlIds.h"
#include "Fonts.h"
#include "Layout.h"
#include "MenuBar.h"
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
    return FormFont();
}

// A sizable window is designed by its outer size, the fixed ones by their
// client area.
void FormWindow::CreateWindowFor(HWND owner) {
    const DWORD style = StyleFor(form_.Border);
    const DWORD exStyle = WS_EX_CONTROLPARENT | (form_.Border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
    RECT rect{0, 0, Scaled(form_.BoundsRect.Width), Scaled(form_.BoundsRect.Height)};
    if (form_.Border == BorderStyle::Dialog) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    HMENU menuBar = menu_ ? BuildMenuBar(*menu_) : nullptr;
    hwnd_ = CreateWindowExA(exStyle, FormClass, form_.Caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            rect.right - rect.left, rect.bottom - rect.top, owner, menuBar, GetModuleHandleA(nullptr),
                            nullptr);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    focus_.Attach(hwnd_);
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
    PlaceAligned(ChildrenOf(container), area);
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
