// The gauge as the user meets it, run by our host: the picture with the lamp
// dark and green, and what clicks on its buttons send.
#include <gtest/gtest.h>

#include "GaugeSession.h"
#include "TestFiles.h"

namespace vandrel_test {
namespace {

using gaugehost::Image;
using gaugehost::KeyEvent;
using gaugehost::Rgb;
using gaugehost::SimValue;

// Differs from the colours the gauge draws with, so a pixel of this colour can only be the panel
// showing through.
constexpr Rgb kPanel = 0x3050A0;
constexpr Rgb kStrip = 0x181818;  // entry 3
constexpr Rgb kGreen = 0x40FF40;  // entry 117
constexpr panel::Word kLeft = panel::kMouseLeftSingle;

class GaugeOnHost : public ::testing::Test {
protected:
    // A fresh session with variable 307 set, after one frame.
    std::unique_ptr<gaugehost::GaugeSession> RunWith(SimValue value) {
        // Some tests call this in a loop, so the simulator starts blank and nothing carries over
        // from the value before.
        simulator = gaugehost::Simulator{};
        simulator.Set(307, value);
        auto session = std::make_unique<gaugehost::GaugeSession>(
            simulator, gaugehost::SessionSettings{gaugehost_test::BesideTestProgram("vandrel.gau"), "", kPanel, ""});
        session->RunFrame();
        return session;
    }

    // The background as the module holds it, with its black pixels letting the panel through.
    Image BackgroundOnPanel(const gaugehost::GaugeSession& session) {
        // Built from the bitmap resource without running the gauge's routines, so it can stand as
        // the expected picture for what the gauge draws.
        Image expected(79, 24, kPanel);
        gaugehost::DrawImage(expected, session.Module().LoadBitmapResource(4096), 0, 0, true);
        return expected;
    }

    // Held by the fixture so that it outlives the sessions, which are locals of the test bodies.
    gaugehost::Simulator simulator;
};

// The lamp and the click have separate expectations because they read the same eight bytes
// differently: the lamp takes the first word, the click the whole double.
struct LampCase {
    const char* name;
    SimValue value;
    bool green;
    panel::Word fuelEvent;
};

// As a double, 1.0 is 0x3FF0000000000000: its low word comes first and is zero, so the lamp stays
// dark while the click sees a nonzero value. Negative zero has just the sign bit set, again in the
// second word, and equals 0.0. Integer 1 makes the first word nonzero, and the double it forms is
// tiny but not zero.
const LampCase kLampCases[] = {
    {"integer 0", SimValue::Integer(0), false, 65956},
    {"integer 1", SimValue::Integer(1), true, 65955},
    {"double 1.0", SimValue::Number(1.0), false, 65955},  // first word zero: dark, yet nonzero for the click
    {"double -0.0", SimValue::Number(-0.0), false, 65956},
};

TEST_F(GaugeOnHost, LampAndFuelClickFollowVariable307) {
    for (const LampCase& c : kLampCases) {
        auto session = RunWith(c.value);
        Image expected = BackgroundOnPanel(*session);
        if (c.green)
            for (int y = 13; y <= 18; ++y)
                for (int x = 47; x <= 73; ++x) expected.Set(x, y, kGreen);
        EXPECT_EQ(session->Picture().pixels, expected.pixels) << c.name;
        // Pins the colour in the middle of the strip to a constant, because the expected picture
        // takes its strip from the module's own bitmap.
        EXPECT_EQ(session->Picture().At(60, 15), c.green ? kGreen : kStrip) << c.name;

        // The first and last points are corners of the button that are drawn see-through, yet they
        // click: the mouse area is the full 37 by 24 rectangle, not the rounded shape.
        for (auto [x, y] : {std::pair{42, 0}, {60, 12}, {78, 23}})
            EXPECT_EQ(session->MouseEvent(x, y, kLeft), (std::vector<KeyEvent>{{c.fuelEvent, 0}}))
                << c.name << " at " << x << "," << y;
    }
}

TEST_F(GaugeOnHost, PictureLetsThePanelThroughTheGapAndCorners) {
    auto session = RunWith(SimValue::Integer(0));
    const Image& picture = session->Picture();
    ASSERT_EQ(picture.width, 79);
    ASSERT_EQ(picture.height, 24);
    for (int x = 37; x <= 41; ++x)
        for (int y = 0; y < 24; ++y) EXPECT_EQ(picture.At(x, y), kPanel) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {36, 0}, {0, 23}, {36, 23}, {42, 0}, {78, 0}, {42, 23}, {78, 23}})
        EXPECT_EQ(picture.At(x, y), kPanel) << "corner " << x << "," << y;
    EXPECT_EQ(picture.At(0, 12), kStrip);      // outline
    EXPECT_EQ(picture.At(18, 12), 0x494949u);  // face
}

// This button's rectangle carries the event number and no function, so variable 307 plays no part
// in the click.
TEST_F(GaugeOnHost, AutoStartSendsItsEventWhateverTheValue) {
    for (SimValue value : {SimValue::Integer(0), SimValue::Integer(1)}) {
        auto session = RunWith(value);
        for (auto [x, y] : {std::pair{0, 0}, {18, 12}, {36, 23}})
            EXPECT_EQ(session->MouseEvent(x, y, kLeft), (std::vector<KeyEvent>{{66224, 0}})) << x << "," << y;
    }
}

// The gap lies inside the whole-gauge rectangle, but that one has an empty event mask. The other
// three points are the first pixels past the left, right and bottom edges.
TEST_F(GaugeOnHost, ClicksInTheGapOrOutsideSendNothing) {
    auto session = RunWith(SimValue::Integer(1));
    for (int x = 37; x <= 41; ++x)
        for (int y : {0, 12, 23}) EXPECT_TRUE(session->MouseEvent(x, y, kLeft).empty()) << x << "," << y;
    for (auto [x, y] : {std::pair{-1, 12}, {79, 12}, {20, 24}})
        EXPECT_TRUE(session->MouseEvent(x, y, kLeft).empty()) << x << "," << y;
}

// Both children have kMouseLeftSingle alone in their event masks, so the other buttons match
// nothing.
TEST_F(GaugeOnHost, OnlyTheLeftButtonClicks) {
    auto session = RunWith(SimValue::Integer(1));
    for (panel::Word event : {panel::kMouseRightSingle, panel::kMouseMiddleSingle})
        for (auto [x, y] : {std::pair{18, 12}, {60, 12}})
            EXPECT_TRUE(session->MouseEvent(x, y, event).empty()) << std::hex << event << " at " << std::dec << x;
}

TEST_F(GaugeOnHost, ButtonsShowTheHandAndTheirHelp) {
    auto session = RunWith(SimValue::Integer(0));
    struct Case {
        int x, y;
        std::int32_t cursor;
        panel::Word help;
    };
    // Over a button the cursor comes from the child rectangle and the help id from its parent. At
    // x 39 just the whole-gauge rectangle applies, with no cursor (-1) and help id 0.
    for (const Case& c : {Case{18, 12, 5, 44033}, Case{60, 12, 5, 43815}, Case{39, 12, -1, 0}}) {
        EXPECT_EQ(session->Cursor(c.x, c.y), c.cursor) << c.x;
        EXPECT_EQ(session->HelpId(c.x, c.y), c.help) << c.x;
    }
}

}  // namespace
}  // namespace vandrel_test
