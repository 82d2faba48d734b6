#pragma once
#include <functional>
#include <string>

// Our own small control layer. Each control keeps its state and its rules in
// portable code; a window system may attach a peer that mirrors the state into
// a real native control and feeds the user's input back through the control's
// own operations. Without a peer the controls run headless (unit tests).

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // The control's state changed; bring the native control up to date.
    virtual void Refresh() = 0;
};

using Event = std::function<void()>;

struct Bounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

enum class Align { None, Top, Bottom, Client };

// The mouse pointer over a control.
enum class CursorShape { Default, Busy, HandPoint };

class TControl {
public:
    TControl(std::string name, Bounds bounds) : Name(std::move(name)), BoundsRect(bounds) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string Name;
    Bounds BoundsRect;
    Align Alignment = Align::None;
    int TabOrder = -1;  // -1: takes no keyboard focus of its own
    CursorShape Cursor = CursorShape::Default;
    // What assistive tools (screen readers) call the control, and the unit
    // they read its value in; nullptr: what the system makes of its window.
    // Plain pointers to literals keep every control's making and ending small.
    const char* AccessibleName = nullptr;
    const char* ValueUnit = nullptr;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) {
        if (visible_ == visible) return;
        visible_ = visible;
        Mirror();
    }

    // The keyboard focus moved away from this control.
    virtual void FocusLost() {}

    void AttachPeer(ControlPeer* peer) { peer_ = peer; }
    ControlPeer* Peer() const { return peer_; }

protected:
    void Mirror() {
        if (peer_) peer_->Refresh();
    }

private:
    bool visible_ = true;
    ControlPeer* peer_ = nullptr;
};

// Runs an event handler if one is set.
inline void Fire(const Event& event) {
    if (event) event();
}
