// The host's side of a gauge's mouse rectangle list: the rectangles laid out
// on the gauge, and which of them answers a mouse event at a point.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "PanelInterface.h"

namespace gaugehost {

struct MouseArea {
    const panel::MouseRect* rect;
    int x, y, width, height;  // on the gauge
    int depth;                // 0 for the outermost parents; children lie one deeper than their parent

    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct MouseHit {
    const panel::MouseRect* rect;
    panel::PixelPoint inside;  // the point relative to the rectangle's origin
};

class MouseAreas {
public:
    // Lays the list out. A parent whose box is all zero takes its enclosing
    // box; the outermost enclosing box is the gauge, of the given size (the
    // size pointer of mouse-list install; null for none). Throws HostError for
    // an unbalanced or unending list.
    // `check` throws for a record that cannot be read (outside the module); it
    // is called for each record before it is read.
    void Install(const panel::MouseRect* list, const panel::PixelSize* gaugeSize,
                 const std::function<void(const panel::MouseRect&)>& check = {});
    void SetRegistered(bool registered) { registered_ = registered; }
    bool Registered() const { return registered_; }
    const std::vector<MouseArea>& Areas() const { return areas_; }

    // The deepest registered rectangle at the point whose mask names the event.
    std::optional<MouseHit> Handler(int x, int y, panel::Word event) const;
    // The cursor and help text of the deepest rectangles at the point that set them.
    std::int32_t Cursor(int x, int y) const;
    panel::Word HelpId(int x, int y) const;

private:
    template <typename Wanted>
    const MouseArea* DeepestAt(int x, int y, Wanted wanted) const;

    std::vector<MouseArea> areas_;
    bool registered_ = false;
};

}  // namespace gaugehost
