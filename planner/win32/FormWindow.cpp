#include "FormWindow.h"

#include "ApplicationWindow.h"
#include "ScreenPlacement.h"

#include <algorithm>
#include <climits>

#include "ControlIds.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "MenuBar.h"
#include "PeerFactory.h"
#include "Timer.h"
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

FormWindow::FormWindow(TForm& form, HWND owner) : form_(form) {
    Windows().push_back(this);
    CreateWindowFor(owner);
    CreateControls();
    form_.AttachPeer(this);
}

FormWindow::~FormWindow() {
    form_.AttachPeer(nullptr);
    for (auto& peer : peers_) peer->Control().AttachPeer(nullptr);
    auto& all = Windows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
    DestroyWindow(hwnd_);
}

FormWindow* FormWindow::Of(const TForm& form) {
    for (FormWindow* window : Windows())
        if (&window->form_ == &form) return window;
    return nullptr;
}

FormWindow* FormWindow::ForHandle(HWND hwnd) {
    for (FormWindow* window : Windows())
        if (window->hwnd_ == hwnd) return window;
    return nullptr;
}

const std::vector<FormWindow*>& FormWindow::All() { return Windows(); }

HFONT FormWindow::Font() const { return FormFont(); }

// A sizable window is designed by its outer size, the fixed ones by their
// client area.
void FormWindow::CreateWindowFor(HWND owner) {
    const DWORD style = StyleFor(form_.Border);
    const DWORD exStyle = WS_EX_CONTROLPARENT | (form_.Border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
    RECT rect{0, 0, form_.BoundsRect.Width, form_.BoundsRect.Height};
    if (form_.Border == BorderStyle::Dialog) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    hwnd_ = CreateWindowExA(exStyle, FormClass, form_.Caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                            rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
}

void FormWindow::CreateControls() {
    for (TControl* control : form_.Controls) {
        std::unique_ptr<NativePeer> peer = MakePeer(*this, *control);
        if (!peer) continue;
        const TControl* parent = form_.ParentOf(*control);
        NativePeer* parentPeer = parent ? PeerFor(*parent) : nullptr;
        peer->Create(parentPeer ? parentPeer->Handle() : hwnd_, ControlId(form_, *control));
        control->AttachPeer(peer.get());
        peers_.push_back(std::move(peer));
        peers_.back()->Refresh();
    }
    ArrangeTabOrder(nullptr);
    for (auto& peer : peers_)
        if (peer->IsContainer()) ArrangeTabOrder(&peer->Control());
    LayoutChildren(nullptr);
}

NativePeer* FormWindow::PeerFor(const TControl& control) const {
    for (auto& peer : peers_)
        if (&peer->Control() == &control) return peer.get();
    return nullptr;
}

std::vector<NativePeer*> FormWindow::ChildrenOf(const TControl* container) const {
    std::vector<NativePeer*> children;
    for (auto& peer : peers_)
        if (form_.ParentOf(peer->Control()) == container && peer->Handle()) children.push_back(peer.get());
    return children;
}

// The dialog manager tabs through the windows in z-order, so the windows that
// take the focus go on top in their tab order; the painted ones follow, each
// later one over the earlier (a picture over its gauge).
void FormWindow::ArrangeTabOrder(const TControl* container) {
    std::vector<NativePeer*> children = ChildrenOf(container);
    auto index = [&](NativePeer* peer) { return ControlId(form_, peer->Control()); };
    auto inTabOrder = [](NativePeer* peer) { return peer->Focusable() || peer->IsContainer(); };
    std::stable_sort(children.begin(), children.end(), [&](NativePeer* a, NativePeer* b) {
        if (inTabOrder(a) != inTabOrder(b)) return inTabOrder(a);
        if (inTabOrder(a)) {
            int orderA = a->Control().TabOrder < 0 ? INT_MAX : a->Control().TabOrder;
            int orderB = b->Control().TabOrder < 0 ? INT_MAX : b->Control().TabOrder;
            return orderA != orderB ? orderA < orderB : index(a) < index(b);
        }
        return index(a) > index(b);
    });
    for (NativePeer* peer : children)
        SetWindowPos(peer->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Controls aligned to the top and bottom take their height from the edges
// inwards, in their order; a client-aligned one fills what remains.
void FormWindow::LayoutChildren(const TControl* container) {
    RECT rest{};
    if (!container) {
        GetClientRect(hwnd_, &rest);
    } else if (NativePeer* peer = PeerFor(*container)) {
        rest = peer->ContentRect();
    }
    const std::vector<NativePeer*> children = ChildrenOf(container);
    auto place = [](NativePeer* peer, int x, int y, int width, int height) {
        SetWindowPos(peer->Handle(), nullptr, x, y, std::max(width, 0), std::max(height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (NativePeer* child : children) {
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

void FormWindow::SetMenu(const std::vector<TMenuItem>& menu) {
    menu_ = &menu;
    ::SetMenu(hwnd_, BuildMenuBar(menu));
    accelerators_ = BuildAccelerators(menu);
    // The menu bar takes its room from the client area; the outer size stays.
    SetWindowPos(hwnd_, nullptr, 0, 0, form_.BoundsRect.Width, form_.BoundsRect.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::Refresh() {
    if (form_.Visible()) {
        if (IsWindowVisible(hwnd_)) return;
        if (!shownBefore_) CentreOnScreen(hwnd_);
        shownBefore_ = true;
        ShowWindow(hwnd_, SW_SHOW);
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
    RunAction([&] { form_.FocusControl(control); });
}

void FormWindow::RememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) focus_ = focus;
}

// An activated window gives the focus back to the control that had it, or
// else to the first one in the tab order.
void FormWindow::RestoreFocus() {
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
            for (auto& peer : peers_) {
                if (static_cast<WPARAM>(ControlId(form_, peer->Control())) != wParam) continue;
                if (auto* timer = dynamic_cast<TTimer*>(&peer->Control())) RunAction([timer] { timer->Elapse(); });
            }
            return 0;
        case WM_CLOSE:
            // Closing runs the form's close handling; an error keeps the window open.
            RunAction([this] { form_.Close(); });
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
