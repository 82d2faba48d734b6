// Laying out a mouse rectangle list and finding who answers a click.
#include <gtest/gtest.h>

#include "HostError.h"
#include "MouseAreas.h"

namespace gaugehost {
namespace {

using namespace panel;

MouseRect Rect(Word kind, int x, int y, int w, int h, Word mask = 0, Word key = 0) {
    return {kind, x, y, w, h, kCursorNone, 0, mask, key, nullptr, 0};
}

TEST(GaugeHostMouseAreas, NestedBoxesAreRelativeToTheirParentAndTheDeepestMatchAnswers) {
    const PixelSize gauge{100, 50};
    const MouseRect list[] = {
        Rect(kRectParent, 0, 0, 0, 0),                           // the whole gauge
        Rect(kRectParent, 10, 5, 40, 30, kMouseRightSingle, 1),  // at 10,5
        Rect(kRectParent, 3, 2, 20, 20),                         // at 13,7
        Rect(kRectChild, 1, 1, 2, 2, kMouseLeftSingle, 2),       // at 14,8 to 15,9
        Rect(kRectCloseParent, 0, 0, 0, 0),
        Rect(kRectCloseParent, 0, 0, 0, 0),
        Rect(kRectChild, 60, 0, 40, 50, kMouseLeftSingle, 3),
        Rect(kRectCloseParent, 0, 0, 0, 0),
        Rect(kRectEnd, 0, 0, 0, 0),
    };
    MouseAreas areas;
    areas.Install(list, &gauge);
    EXPECT_FALSE(areas.Handler(14, 8, kMouseLeftSingle)) << "not registered yet";
    areas.SetRegistered(true);

    struct Case {
        int x, y;
        Word event;
        Word key;  // 0: no rectangle answers
        PixelPoint inside;
    };
    const Case cases[] = {
        {14, 8, kMouseLeftSingle, 2, {0, 0}},    {15, 9, kMouseLeftSingle, 2, {1, 1}},
        {16, 9, kMouseLeftSingle, 0, {}},        {14, 8, kMouseRightSingle, 1, {4, 3}},
        {99, 49, kMouseLeftSingle, 3, {39, 49}}, {100, 49, kMouseLeftSingle, 0, {}},
    };
    for (const Case& c : cases) {
        const auto hit = areas.Handler(c.x, c.y, c.event);
        ASSERT_EQ(hit.has_value(), c.key != 0) << c.x << "," << c.y;
        if (!hit) continue;
        EXPECT_EQ(hit->rect->key_event, c.key) << c.x << "," << c.y;
        EXPECT_EQ(hit->inside.x, c.inside.x) << c.x << "," << c.y;
        EXPECT_EQ(hit->inside.y, c.inside.y) << c.x << "," << c.y;
    }
}

TEST(GaugeHostMouseAreas, UnbalancedListsAreRefused) {
    const std::vector<std::vector<MouseRect>> lists = {
        {Rect(kRectChild, 0, 0, 1, 1), Rect(kRectEnd, 0, 0, 0, 0)},
        {Rect(kRectParent, 0, 0, 0, 0), Rect(kRectEnd, 0, 0, 0, 0)},
        {Rect(kRectCloseParent, 0, 0, 0, 0), Rect(kRectEnd, 0, 0, 0, 0)},
        {Rect(7, 0, 0, 0, 0), Rect(kRectEnd, 0, 0, 0, 0)},
    };
    for (const auto& list : lists) {
        MouseAreas areas;
        EXPECT_THROW(areas.Install(list.data(), nullptr), HostError) << list.front().kind;
    }
}

}  // namespace
}  // namespace gaugehost
