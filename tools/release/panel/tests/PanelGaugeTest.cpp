// The gauge line on a panel.cfg: where it goes, which number it takes, and
// that taking it off gives back every byte as it was.
#include <string>

#include <gtest/gtest.h>

#include "PanelGauge.h"

namespace {

using panel_gauge::AddGauge;
using panel_gauge::Outcome;
using panel_gauge::RemoveGauge;

const char* const kGauge = "vandrel!vandrel, 600, 20, 79, 24";

struct Placing {
    const char* what;
    const char* before;
    const char* after;
};

const Placing kPlacings[] = {
    {"after the main window's last gauge, numbered on, CRLF kept",
     "[Window Titles]\r\nWindow00=Main Panel\r\n\r\n[Window00]\r\nfile=main.bmp\r\ngauge00=a!b, 1, 2\r\n"
     "gauge11=c!d, 3, 4\r\n\r\n[Window01]\r\ngauge00=e!f, 5, 6\r\n",
     "[Window Titles]\r\nWindow00=Main Panel\r\n\r\n[Window00]\r\nfile=main.bmp\r\ngauge00=a!b, 1, 2\r\n"
     "gauge11=c!d, 3, 4\r\ngauge12=vandrel!vandrel, 600, 20, 79, 24\r\n\r\n[Window01]\r\ngauge00=e!f, 5, 6\r\n"},
    {"the window that the titles call Main Panel, names in any case",
     "[WINDOW TITLES]\nwindow00=GPS\nwindow01=main panel\n[Window00]\ngauge00=g!g, 0, 0\n[WINDOW01]\n"
     "gauge03=a!b, 1, 1\ngauge10 = c!d, 2, 2\ngauge02=e!f, 3, 3\n// a comment that stays last\n",
     "[WINDOW TITLES]\nwindow00=GPS\nwindow01=main panel\n[Window00]\ngauge00=g!g, 0, 0\n[WINDOW01]\n"
     "gauge03=a!b, 1, 1\ngauge10 = c!d, 2, 2\ngauge02=e!f, 3, 3\ngauge11=vandrel!vandrel, 600, 20, 79, 24\n"
     "// a comment that stays last\n"},
    {"Window00 without titles; a section without gauges starts at gauge00 after its keys",
     "[Window00]\r\nfile=main.bmp\r\n\r\n",
     "[Window00]\r\nfile=main.bmp\r\ngauge00=vandrel!vandrel, 600, 20, 79, 24\r\n\r\n"},
    {"a last line without an ending stays without one", "[Window00]\r\ngauge04=a!b, 1, 2",
     "[Window00]\r\ngauge04=a!b, 1, 2\r\ngauge05=vandrel!vandrel, 600, 20, 79, 24"},
    {"only the first of two main window sections counts", "[Window00]\ngauge01=a!b\n[Window00]\ngauge07=c!d\n",
     "[Window00]\ngauge01=a!b\ngauge02=vandrel!vandrel, 600, 20, 79, 24\n[Window00]\ngauge07=c!d\n"},
    {"commented gauge lines are not gauges", "[Window00]\r\n//gauge09=x!y\r\ngauge01=a!b\r\n;gauge08=z!z\r\n",
     "[Window00]\r\n//gauge09=x!y\r\ngauge01=a!b\r\ngauge02=vandrel!vandrel, 600, 20, 79, 24\r\n;gauge08=z!z\r\n"},
};

TEST(PanelGauge, AddsTheLineWhereTheSimulatorReadsItAndRemovesItByteForByte) {
    for (const Placing& placing : kPlacings) {
        SCOPED_TRACE(placing.what);
        const auto added = AddGauge(placing.before, kGauge);
        ASSERT_EQ(added.outcome, Outcome::Done);
        EXPECT_EQ(added.text, placing.after);
        const auto removed = RemoveGauge(added.text, kGauge);
        ASSERT_EQ(removed.outcome, Outcome::Done);
        EXPECT_EQ(removed.line, added.line);
        EXPECT_EQ(removed.text, placing.before);
    }
}

TEST(PanelGauge, LeavesAPanelAloneWhereItCannotPlaceOrFindTheGauge) {
    EXPECT_EQ(AddGauge("[Window01]\r\ngauge00=a!b\r\n", kGauge).outcome, Outcome::NoMainWindow);
    EXPECT_EQ(AddGauge("", kGauge).outcome, Outcome::NoMainWindow);

    const std::string placed = "[Window00]\r\ngauge03=vandrel!vandrel, 600, 20, 79, 24\r\n";
    const auto again = AddGauge(placed, kGauge);
    EXPECT_EQ(again.outcome, Outcome::AlreadyPlaced) << "never a second line";
    EXPECT_EQ(again.line, "gauge03=vandrel!vandrel, 600, 20, 79, 24");

    // The pilot moved the gauge since: that line is the pilot's now.
    EXPECT_EQ(RemoveGauge("[Window00]\ngauge03=vandrel!vandrel, 10, 10\n", kGauge).outcome, Outcome::NotFound);
    EXPECT_EQ(RemoveGauge("[Window00]\n[Window01]\ngauge03=vandrel!vandrel, 600, 20, 79, 24\n", kGauge).outcome,
              Outcome::NotFound)
        << "only the main window's section";
}

}  // namespace
