// The contrast rule that decides when the scheme's colours win behind text.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "controls/Contrast.h"
#include "controls/Gauge.h"

namespace {

TEST(ContrastTest, MeasuresAsWcagDoesWithRedInTheLowestByte) {
    struct Case {
        std::uint32_t one, other;
        double ratio;
    };
    const auto c = [](Color colour) { return static_cast<std::uint32_t>(colour); };
    const std::vector<Case> cases = {
        {c(Color::White), c(Color::Black), 21.0},   {c(Color::Silver), c(Color::Silver), 1.0},
        {c(Color::White), c(Color::Silver), 1.82},   // a black scheme's text on the design's group boxes
        {c(Color::Black), c(Color::Silver), 11.54},  // the usual scheme's text on them
        {c(Color::Red), c(Color::Black), 5.25},      // the summaries in a black scheme
        {0xFF0000, c(Color::Black), 2.44},           // blue, the same bytes the other way round
        {c(Color::White), c(Color::Navy), 16.01},
    };
    for (const Case& t : cases) {
        EXPECT_NEAR(ContrastRatio(t.one, t.other), t.ratio, 0.01) << std::hex << t.one << " on " << t.other;
        EXPECT_DOUBLE_EQ(ContrastRatio(t.one, t.other), ContrastRatio(t.other, t.one));
    }
}

}  // namespace
