// The gauge line on a panel.cfg: where it goes, which number it takes, that
// taking it off gives back every byte as it was, and that uninstalling finds
// it wherever the pilot moved it.
#include <string>

#include <gtest/gtest.h>

#include "PanelGauge.h"

namespace {

using panel_gauge::AddGauge;
using panel_gauge::AddGaugeToFile;
using panel_gauge::Outcome;
using panel_gauge::RemoveGauge;
using panel_gauge::RemoveGaugeFromFile;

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
    {"a UTF-8 byte order mark: still the window the titles call Main Panel",
     "\xEF\xBB\xBF[Window Titles]\r\nWindow00=Overhead\r\nWindow01=Main Panel\r\n[Window00]\r\ngauge00=a!b\r\n"
     "[Window01]\r\ngauge00=c!d\r\n",
     "\xEF\xBB\xBF[Window Titles]\r\nWindow00=Overhead\r\nWindow01=Main Panel\r\n[Window00]\r\ngauge00=a!b\r\n"
     "[Window01]\r\ngauge00=c!d\r\ngauge01=vandrel!vandrel, 600, 20, 79, 24\r\n"},
    {"a number of any length: after gauge999999 comes gauge1000000", "[Window00]\r\ngauge999999=a!b\r\n",
     "[Window00]\r\ngauge999999=a!b\r\ngauge1000000=vandrel!vandrel, 600, 20, 79, 24\r\n"},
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
        ASSERT_EQ(removed.removed.size(), 1u);
        EXPECT_EQ(removed.removed[0].line, added.line);
        EXPECT_EQ(removed.removed[0].renumbered, 0);
        EXPECT_EQ(removed.text, placing.before);
    }
}

// Notepad's "Unicode": UTF-16, little-endian, with its byte order mark.
std::string Utf16Le(const std::string& ascii) {
    std::string file = "\xFF\xFE";
    for (char c : ascii) file += std::string{c, '\0'};
    return file;
}

TEST(PanelGauge, KeepsAUtf16FileInUtf16) {
    const std::string before = Utf16Le("[Window Titles]\r\nWindow00=Main Panel\r\n[Window00]\r\ngauge00=a!b, 1, 2\r\n");
    const auto added = AddGaugeToFile(before, kGauge);
    ASSERT_EQ(added.outcome, Outcome::Done);
    EXPECT_EQ(added.text, Utf16Le("[Window Titles]\r\nWindow00=Main Panel\r\n[Window00]\r\ngauge00=a!b, 1, 2\r\n"
                                  "gauge01=vandrel!vandrel, 600, 20, 79, 24\r\n"));
    const auto removed = RemoveGaugeFromFile(added.text, kGauge);
    ASSERT_EQ(removed.outcome, Outcome::Done);
    EXPECT_EQ(removed.text, before);
}

struct Moved {
    const char* what;
    const char* panel;     // after the pilot's changes
    const char* expected;  // once uninstalled
    std::vector<int> renumbered;
};

const Moved kMoved[] = {
    {"new coordinates; the pilot's later edits stay",
     "[Window00]\r\ngauge00=a!b, 1, 3\r\n; the pilot's note\r\ngauge01=vandrel!vandrel, 610, 25, 79, 24\r\n\r\n",
     "[Window00]\r\ngauge00=a!b, 1, 3\r\n; the pilot's note\r\n\r\n",
     {0}},
    {"moved to the top and renumbered: the gap closes, the digits keep their width and case",
     "[Window00]\r\nfile=main.bmp\r\nGauge00=Vandrel!Vandrel,600,20\r\nGAUGE01=a!b, 1, 2\r\ngauge02=c!d\r\n"
     "gauge09=e!f\r\n[Window01]\r\ngauge01=g!h\r\n",
     "[Window00]\r\nfile=main.bmp\r\nGAUGE00=a!b, 1, 2\r\ngauge01=c!d\r\ngauge08=e!f\r\n[Window01]\r\ngauge01=g!h\r\n",
     {3}},
    {"moved into another window, as its last line without an ending",
     "[Window00]\ngauge00=a!b\n[Window02]\ngauge00=c!d\ngauge01=\"vandrel!vandrel, 1, 1\"",
     "[Window00]\ngauge00=a!b\n[Window02]\ngauge00=c!d",
     {0}},
    {"a lone CR before the line and a blank line after it: the endings meet, the gap still closes",
     "[Window00]\rgauge00=vandrel!vandrel\n\ngauge01=a!b\r[Window01]\rgauge03=c!d",
     "[Window00]\r\ngauge00=a!b\r[Window01]\rgauge03=c!d",
     {1}},
    {"a gap the pilot left stays: nothing read after it changes",
     "[Window00]\ngauge00=a!b\ngauge02=vandrel!vandrel, 1, 1\ngauge04=c!d\n",
     "[Window00]\ngauge00=a!b\ngauge04=c!d\n",
     {0}},
    {"in two windows and twice in one: each taken out",
     "[Window00]\ngauge00=vandrel!vandrel, 1, 1\ngauge01=a!b\n[Window01]\ngauge00=c!d\ngauge01=vandrel!vandrel, 2, 2\n"
     "gauge05 = vandrel!vandrel , 3, 3\n",
     "[Window00]\ngauge00=a!b\n[Window01]\ngauge00=c!d\n",
     {1, 0, 0}},
    {"numbers longer than any machine word close the gap like short ones, keeping their width",
     "[Window00]\ngauge00=a!b\ngauge0000000000000000000000001=vandrel!vandrel\ngauge0000000000000000000000002=c!d\n"
     "gauge1000=e!f\ngauge100000000000000000000000=g!h\n",
     "[Window00]\ngauge00=a!b\ngauge0000000000000000000000001=c!d\ngauge0999=e!f\ngauge099999999999999999999999=g!h\n",
     {3}},
    {"two lines in a row, out of order: both numbers close up",
     "[Window00]\ngauge00=a!b\ngauge02=vandrel!vandrel\ngauge01=vandrel!vandrel\ngauge03=c!d\n",
     "[Window00]\ngauge00=a!b\ngauge01=c!d\n",
     {1, 1}},
    {"two lines in a row before a gap the pilot left: nothing moves",
     "[Window00]\ngauge00=a!b\ngauge02=vandrel!vandrel\ngauge01=vandrel!vandrel\ngauge04=c!d\n",
     "[Window00]\ngauge00=a!b\ngauge04=c!d\n",
     {0, 0}},
    {"a line that only looks alike stays, as do other sections",
     "[Window00]\ngauge00=vandrel!vandrel2, 1, 1\n//gauge01=vandrel!vandrel\n;gauge02=vandrel!vandrel\n"
     "gauge03=vandrel!vandrel\n[Vcockpit01]\ngauge00=vandrel!vandrel\n",
     "[Window00]\ngauge00=vandrel!vandrel2, 1, 1\n//gauge01=vandrel!vandrel\n;gauge02=vandrel!vandrel\n"
     "[Vcockpit01]\ngauge00=vandrel!vandrel\n",
     {0}},
};

TEST(PanelGauge, FindsTheLineWhereverThePilotMovedIt) {
    for (const Moved& moved : kMoved) {
        SCOPED_TRACE(moved.what);
        const auto removed = RemoveGauge(moved.panel, kGauge);
        ASSERT_EQ(removed.outcome, Outcome::Done);
        EXPECT_EQ(removed.text, moved.expected);
        std::vector<int> renumbered;
        for (const auto& line : removed.removed) renumbered.push_back(line.renumbered);
        EXPECT_EQ(renumbered, moved.renumbered);
    }
}

TEST(PanelGauge, RefusesAGaugeThatCannotStandInALine) {
    const struct {
        const char* value;
        bool withPlace;
        const char* problem;  // its start; nullptr: accepted
    } cases[] = {
        {"vandrel!vandrel, 600, 20, 79, 24", true, nullptr},
        {"vandrel!vandrel, -5, 20", true, nullptr},
        {"vandrel!vandrel", false, nullptr},
        {"", true, "No gauge was given."},
        {"   ", false, "No gauge was given."},
        {"vandrel", true, "The gauge must be named as <file>!<gauge>"},
        {"!vandrel, 1, 2", true, "The gauge must be named as <file>!<gauge>"},
        {"vandrel!, 1, 2", true, "The gauge must be named as <file>!<gauge>"},
        {"a!b!c, 1, 2", true, "The gauge must be named as <file>!<gauge>"},
        {"van drel!vandrel, 1, 2", true, "The gauge must be named as <file>!<gauge>"},
        {"vandrel!vandrel", true, "The gauge's place must be two to four"},
        {"vandrel!vandrel, 600", true, "The gauge's place must be two to four"},
        {"vandrel!vandrel, 1, 2, 3, 4, 5", true, "The gauge's place must be two to four"},
        {"vandrel!vandrel, 6OO, 20", true, "The gauge's place must be whole numbers"},
        {"vandrel!vandrel, 600,, 20", false, "The gauge's place must be whole numbers"},
        {"vandrel!vandrel, 600, 20\r\n[Window00]", true, "The gauge holds a character"},
    };
    for (const auto& c : cases) {
        const std::string problem = panel_gauge::ProblemWithGauge(c.value, c.withPlace);
        if (c.problem)
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.value << ": " << problem;
        else
            EXPECT_EQ(problem, "") << c.value;
    }
}

TEST(PanelGauge, LeavesAPanelAloneWhereItCannotPlaceOrFindTheGauge) {
    EXPECT_EQ(AddGauge("[Window01]\r\ngauge00=a!b\r\n", kGauge).outcome, Outcome::NoMainWindow);
    EXPECT_EQ(AddGauge("", kGauge).outcome, Outcome::NoMainWindow);
    EXPECT_EQ(AddGauge("[Window Titles]\nMain=Main Panel\n[Main]\n", kGauge).outcome, Outcome::NoMainWindow)
        << "only window sections";

    // Never a second line, wherever the first one went.
    const std::string placed = "[Window00]\r\ngauge00=a!b\r\n[Window03]\r\ngauge03=vandrel!vandrel, 10, 10\r\n";
    const auto again = AddGauge(placed, kGauge);
    EXPECT_EQ(again.outcome, Outcome::AlreadyPlaced);
    EXPECT_EQ(again.section, "Window03");
    EXPECT_EQ(again.line, "gauge03=vandrel!vandrel, 10, 10");

    EXPECT_EQ(RemoveGauge("[Window00]\ngauge03=other!vandrel, 600, 20\n", kGauge).outcome, Outcome::NotFound);
    EXPECT_EQ(RemoveGaugeFromFile("", kGauge).outcome, Outcome::NotFound);
}

}  // namespace
