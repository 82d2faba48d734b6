#include <gtest/gtest.h>

#include "core/NumberRule.h"

namespace {

struct NumberCase {
    const char* text;
    std::optional<int32_t> expected;
};

// Names each case after its text in the test list.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << "'" << c.text << "'";
}

class NumberRuleTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRuleTest, ParsesOrFails) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(ParseInteger(c.text), c.expected) << "text: '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(Table, NumberRuleTest,
                         ::testing::Values(
                             // decimal, signs and leading zeros
                             NumberCase{"11442", 11442}, NumberCase{"+11442", 11442}, NumberCase{"011442", 11442},
                             NumberCase{"043308", 43308}, NumberCase{"-100", -100}, NumberCase{"-0", 0},
                             NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", INT32_MIN},
                             NumberCase{"2147483648", std::nullopt}, NumberCase{"-2147483649", std::nullopt},
                             NumberCase{"99999999999999999999", std::nullopt},
                             // hexadecimal forms, two's complement
                             NumberCase{"0x2CB2", 11442}, NumberCase{"0X2cb2", 11442}, NumberCase{"$2CB2", 11442},
                             NumberCase{"x2CB2", 11442}, NumberCase{"X2cb2", 11442}, NumberCase{"$FFFFFFFF", -1},
                             NumberCase{"$80000000", INT32_MIN}, NumberCase{"$000000001", 1},
                             NumberCase{"$100000000", std::nullopt}, NumberCase{"-0x2CB2", std::nullopt},
                             NumberCase{"-$10", std::nullopt}, NumberCase{"0x", std::nullopt},
                             NumberCase{"$", std::nullopt}, NumberCase{"$G1", std::nullopt},
                             // leading spaces are skipped, tabs and trailing text are not
                             NumberCase{"  42", 42}, NumberCase{"\t42", std::nullopt}, NumberCase{"42 ", std::nullopt},
                             NumberCase{" 0x10", std::nullopt},
                             // everything else fails
                             NumberCase{"", std::nullopt}, NumberCase{"-", std::nullopt}, NumberCase{"+", std::nullopt},
                             NumberCase{"73000.0", std::nullopt}, NumberCase{"43,308", std::nullopt},
                             NumberCase{"1e5", std::nullopt}, NumberCase{"18264 ; max", std::nullopt},
                             NumberCase{"abc", std::nullopt}, NumberCase{"+-5", std::nullopt}));

TEST(PoundsToKgTest, TruncatesTowardZeroWithoutOverflow) {
    const std::pair<int32_t, int32_t> cases[] = {
        {11442, 5189}, {18264, 8282}, {18250, 8276}, {43308, 19640}, {73000, 33106},          {-100, -45},
        {2205, 1000},  {1, 0},        {0, 0},        {-1, 0},        {2147483647, 973915486}, {INT32_MIN, -973915486}};
    for (auto [pounds, kg] : cases) EXPECT_EQ(PoundsToKg(pounds), kg) << pounds;
}

}  // namespace
