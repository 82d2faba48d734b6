// The module's records, word by word, as the host reads them in memory.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "RecordingServices.h"
#include "VandrelModule.h"

namespace vandrel_test {
namespace {

// An expected word: a value, or kInModule for the address of one of the
// module's routines (known only once it is loaded).
using Expected = std::optional<Word>;
const Expected kInModule = std::nullopt;

class RecordLayout : public ::testing::Test {
protected:
    void expect_words(const char* record_name, const void* record, const std::vector<Expected>& expected) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Word actual = word_at(record, 4 * i);
            if (expected[i])
                EXPECT_EQ(actual, *expected[i]) << record_name << " at offset " << 4 * i;
            else
                EXPECT_TRUE(actual != 0 && module.holds(actual)) << record_name << " at offset " << 4 * i;
        }
    }
    Word header() { return address_of(&module.header()); }

    VandrelModule module;
};

TEST_F(RecordLayout, LinkageNamesTheModuleRoutinesAndTheOneGauge) {
    expect_words("Linkage", module.linkage(), {0x13, kInModule, kInModule, 0, 0, 0, header(), 0});
    EXPECT_TRUE(module.holds(header()));
}

TEST_F(RecordLayout, ImportTableAsksForThePanelServicesAndHoldsNoAddress) {
    expect_words("ImportTable", module.import_table(), {0x0F, 0, 0, 0});
}

TEST_F(RecordLayout, GaugeHeaderHasVersionNameElementsRoutinesAndSize) {
    const void* h = &module.header();
    const Word name = word_at(h, 4), elements = word_at(h, 8);
    expect_words("vandrel_header", h,
                 {610, name, elements, kInModule, kInModule, kInModule, kInModule, kInModule, kInModule, kInModule, 0,
                  100, 0,    0,        0,         0,         0,         0,         0,         0,         0,         0});
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "vandrel");
    std::set<Word> routines;
    for (std::size_t offset = 12; offset <= 36; offset += 4) routines.insert(word_at(h, offset));
    EXPECT_EQ(routines.size(), 7u);
    expect_words("vandrel_elements", reinterpret_cast<const void*>(elements), {address_of(&module.background()), 0});
}

TEST_F(RecordLayout, BackgroundIsAStaticImageWithTheLampAsOnlyChild) {
    const void* background = &module.background();
    const Word children = word_at(background, 40);
    expect_words("background_image", background,
                 {0, 4096, 0, 0, 0, 0, 0, 0, header(), 0, children, 0, 0x4001, 0, 0,  // common header
                  0, 0,    0, 0, 0});
    expect_words("background_children", reinterpret_cast<const void*>(children), {address_of(&module.lamp()), 0});
}

TEST_F(RecordLayout, LampIsAnIconOfTwoImagesFollowingVariable307) {
    expect_words("fuel_lamp", &module.lamp(),
                 {4,         8192, 47, 13, 0, 0, 0, 0, header(), 0, 0, 0, 0x0007, 0, 0,  // common header
                  307,       0,    0,  0,  0, 0, 0,                                      // variable record
                  kInModule, 0,    0,  0,  0, 0, 2, 0, 0,        0, 0, 0});
}

TEST_F(RecordLayout, MouseRectanglesOpenTwoButtonsInsideTheWholeGauge) {
    // The list is reached the way the host reaches it: install hands it over.
    RecordingServices services;
    module.import_table()[0].table = &services.table(0);
    module.header().install(0);
    const Word rects = call_log().calls.at(1).arguments.at(0);
    ASSERT_TRUE(module.holds(rects));

    const Word none = 0xFFFFFFFF, hand = 5, left_click = 0x20000000;
    const std::vector<std::vector<Expected>> rows = {
        {1, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {1, 0, 0, 37, 24, none, 44033, 0, 0, 0, 0},
        {2, 0, 0, 37, 24, hand, 0, left_click, 66224, 0, 0},
        {3, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {1, 42, 0, 37, 24, none, 43815, 0, 0, 0, 0},
        {2, 0, 0, 37, 24, hand, 0, left_click, 0, kInModule, 0},
        {3, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {3, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        expect_words(("switch_rects record " + std::to_string(i + 1)).c_str(),
                     reinterpret_cast<const char*>(rects) + 44 * i, rows[i]);
}

}  // namespace
}  // namespace vandrel_test
