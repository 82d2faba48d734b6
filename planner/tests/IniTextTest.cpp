// Setting a key in INI text: cases found by the INI fuzz target (fuzz/).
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

}  // namespace
