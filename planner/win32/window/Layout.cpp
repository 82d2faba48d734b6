#include "Layout.h"

#include <algorithm>

#include "ChildWindow.h"
#include "Scaling.h"

void PlaceAligned(const std::vector<ChildWindow*>& children, RECT area, int dpi) {
    auto place = [](ChildWindow* child, int x, int y, int width, int height) {
        SetWindowPos(child->Handle(), nullptr, x, y, std::max(width, 0), std::max(height, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (Align pass : {Align::Top, Align::Bottom, Align::Client}) {
        for (ChildWindow* child : children) {
            if (child->Control().Alignment != pass) continue;
            const int height = Scaled(child->Control().BoundsRect.Height, dpi);
            const int width = area.right - area.left;
            if (pass == Align::Top) {
                place(child, area.left, area.top, width, height);
                area.top += height;
            } else if (pass == Align::Bottom) {
                place(child, area.left, area.bottom - height, width, height);
                area.bottom -= height;
            } else {
                place(child, area.left, area.top, width, area.bottom - area.top);
            }
        }
    }
}
