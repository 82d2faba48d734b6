// Setting a key in INI text: cases found by the INI fuzz target (fuzz/); the
// lines as a caller walking them sees them, as the lookups do.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/IniText.h"

namespace {

struct SetCase {
    const char* what;
    const char* before;
    const char* value;
    const char* after;
};

// Each written twice: the second write must change nothing.
const SetCase kSetCases[] = {
    {"a value's own leading blanks replace those after '='", "[s]\r\nk =  1\r\n", " 42", "[s]\r\nk = 42\r\n"},
    {"a value without them keeps the line's", "[s]\r\nk =  1\r\n", "42", "[s]\r\nk =  42\r\n"},
    {"a key line without '=' and a blank value", "[s]\nk\n", "\tv", "[s]\nk=\tv\n"},
};

TEST(IniText, WritingAKeyTwiceChangesNothingTheSecondTime) {
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.what);
        const std::string once = ini::WithValue(c.before, "s", "k", c.value);
        EXPECT_EQ(once, c.after);
        EXPECT_EQ(ini::WithValue(once, "s", "k", c.value), once);
        EXPECT_EQ(ini::CleanValue(ini::FindRawValue(once, "s", "k").value_or("(missing)")), ini::CleanValue(c.value));
    }
}

TEST(IniText, LinesReadAsTheLookupsReadThem) {
    const std::string text =
        "\xEF\xBB\xBF[ Window Titles ]\rWindow00 = Main Panel\n; gauge00=x\r\n\t\r\n"
        "[Window00] tail\nflag\ngauge00=\"a!b, 1\"\r\n[]\nk=v";
    using Kind = ini::TextLine::Kind;
    const std::vector<ini::TextLine> lines = ini::Lines(text);
    std::vector<Kind> kinds;
    std::string joined = "\xEF\xBB\xBF";
    std::string section;
    for (const ini::TextLine& line : lines) {
        kinds.push_back(line.kind);
        joined += text.substr(line.begin, line.next - line.begin);
        if (line.kind == Kind::Header) section = std::string(line.name);
        if (line.kind != Kind::Key) continue;
        SCOPED_TRACE(std::string(line.name));
        const auto raw = ini::FindRawValue(text, section, line.name);
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(*raw, line.rawValue);
    }
    EXPECT_EQ(joined, text) << "every byte in one line";
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Header, Kind::Key, Kind::Comment, Kind::Blank, Kind::Header, Kind::Key,
                                        Kind::Key, Kind::Header, Kind::Key}));
    EXPECT_EQ(lines[0].name, "Window Titles");
    EXPECT_EQ(lines[5].name, "flag");
    EXPECT_EQ(lines[5].rawValue, "");
    EXPECT_TRUE(ini::SameName("WINDOW00", "window00"));
}

}  // namespace
