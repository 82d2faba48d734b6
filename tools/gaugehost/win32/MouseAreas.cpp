/*
 * Turns a flat list of mouse records into rectangles placed on the gauge and finds the one that
 * answers for a point. Install follows the nesting with a stack of open parents and stores the
 * areas in list order with their depth. Handler, Cursor and HelpId each pass DeepestAt their own
 * condition, and give no result until SetRegistered has switched the areas on. The areas point at
 * the gauge's own records, which must outlive them.
 */
#include "MouseAreas.h"

#include "HostError.h"

using namespace panel;

namespace gaugehost {
namespace {

constexpr int kMaxRecords = 10000;  // a list without its end record

struct Box {
    int x, y, width, height;
};

}  // namespace

void MouseAreas::Install(const MouseRect* list, const PixelSize* gaugeSize,
                         const std::function<void(const MouseRect&)>& check) {
    // Built aside and moved into areas_ only at the end record, so a list that throws leaves the
    // earlier areas in place.
    std::vector<MouseArea> areas;
    const Box gauge = gaugeSize ? Box{0, 0, gaugeSize->width, gaugeSize->height} : Box{0, 0, 0, 0};
    std::vector<Box> openParents;
    for (int index = 0;; ++index) {
        if (index == kMaxRecords) throw HostError("mouse rectangle list has no end record");
        const MouseRect& rect = list[index];
        if (check) check(rect);
        // This may refer to an entry of openParents, so it must not be read after a push or a pop.
        const Box& enclosing = openParents.empty() ? gauge : openParents.back();
        // A child at (5, 5) in a parent at (10, 20) lies at (15, 25) on the gauge.
        const Box box = {enclosing.x + rect.x, enclosing.y + rect.y, rect.width, rect.height};
        // Taken before a parent is pushed, so an outermost parent gets 0 and its direct children
        // get 1.
        const int depth = static_cast<int>(openParents.size());
        switch (rect.kind) {
            case kRectParent: {
                const bool allZero = rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0;
                openParents.push_back(allZero ? enclosing : box);
                areas.push_back({&rect, openParents.back().x, openParents.back().y, openParents.back().width,
                                 openParents.back().height, depth});
                break;
            }
            case kRectChild:
                if (openParents.empty())
                    throw HostError("mouse rectangle " + std::to_string(index + 1) + " is a child outside any parent");
                areas.push_back({&rect, box.x, box.y, box.width, box.height, depth});
                break;
            case kRectCloseParent:
                if (openParents.empty())
                    throw HostError("mouse rectangle " + std::to_string(index + 1) +
                                    " closes a parent that is not open");
                openParents.pop_back();
                break;
            case kRectEnd:
                if (!openParents.empty())
                    throw HostError("mouse rectangle list ends with " + std::to_string(openParents.size()) +
                                    " parent(s) still open");
                areas_ = std::move(areas);
                return;
            default:
                throw HostError("mouse rectangle " + std::to_string(index + 1) + " is of unknown kind " +
                                std::to_string(rect.kind));
        }
    }
}

template <typename Wanted>
const MouseArea* MouseAreas::DeepestAt(int x, int y, Wanted wanted) const {
    const MouseArea* best = nullptr;
    for (const MouseArea& area : areas_)
        if (area.Contains(x, y) && wanted(*area.rect) && (!best || area.depth > best->depth)) best = &area;
    return best;
}

std::optional<MouseHit> MouseAreas::Handler(int x, int y, Word event) const {
    if (!registered_) return std::nullopt;
    const MouseArea* area = DeepestAt(x, y, [&](const MouseRect& rect) { return (rect.event_mask & event) != 0; });
    if (!area) return std::nullopt;
    // A click at (18, 30) in an area at (15, 25) becomes (3, 5).
    return MouseHit{area->rect, {x - area->x, y - area->y}};
}

std::int32_t MouseAreas::Cursor(int x, int y) const {
    if (!registered_) return kCursorNone;
    // A child that sets no cursor is passed over, so its parent's cursor applies there.
    const MouseArea* area = DeepestAt(x, y, [](const MouseRect& rect) { return rect.cursor != kCursorNone; });
    return area ? area->rect->cursor : kCursorNone;
}

Word MouseAreas::HelpId(int x, int y) const {
    if (!registered_) return 0;
    const MouseArea* area = DeepestAt(x, y, [](const MouseRect& rect) { return rect.help_id != 0; });
    return area ? area->rect->help_id : 0;
}

}  // namespace gaugehost
