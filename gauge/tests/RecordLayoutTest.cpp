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
// An empty optional, which sends ExpectWords into its else branch: the word must be nonzero and
// lie inside the loaded image, but its exact address is not compared.
const Expected kInModule = std::nullopt;

class RecordLayout : public ::testing::Test {
protected:
    // Compares entry i with the word at byte 4 * i, so entry 6 stands for offset 24. Only as many
    // words as the list holds are read, and anything after them goes unchecked. The EXPECT macros
    // let the loop run on, so one pass reports every word that differs.
    void ExpectWords(const char* recordName, const void* record, const std::vector<Expected>& expected) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Word actual = WordAt(record, 4 * i);
            if (expected[i])
                EXPECT_EQ(actual, *expected[i]) << recordName << " at offset " << 4 * i;
            else
                EXPECT_TRUE(actual != 0 && module.Holds(actual)) << recordName << " at offset " << 4 * i;
        }
    }
    Word Header() { return AddressOf(&module.Header()); }

    VandrelModule module;
};

TEST_F(RecordLayout, LinkageNamesTheModuleRoutinesAndTheOneGauge) {
    ExpectWords("Linkage", module.Linkage(), {0x13, kInModule, kInModule, 0, 0, 0, Header(), 0});
    // Header() takes its address from offset 24 of this same record, so the seventh entry above
    // agrees by construction. This range check is what tests the word.
    EXPECT_TRUE(module.Holds(Header()));
}

TEST_F(RecordLayout, ImportTableAsksForThePanelServicesAndHoldsNoAddress) {
    // No table has been put into the entry here, so these are the words as loaded.
    ExpectWords("ImportTable", module.ImportTable(), {0x0F, 0, 0, 0});
}

TEST_F(RecordLayout, GaugeHeaderHasVersionNameElementsRoutinesAndSize) {
    const void* h = &module.Header();
    // Both addresses are known only after loading. They are read first and handed back as their
    // own expected values; what they point to is checked further down.
    const Word name = WordAt(h, 4), elements = WordAt(h, 8);
    ExpectWords("vandrel_header", h,
                {610, name, elements, kInModule, kInModule, kInModule, kInModule, kInModule, kInModule, kInModule, 0,
                 100, 0,    0,        0,         0,         0,         0,         0,         0,         0,         0});
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "vandrel");
    std::set<Word> routines;
    // Offsets 12 to 36 are words 3 to 9, seven in all. A set drops duplicates, so a size of 7
    // means that no two entries share a routine.
    for (std::size_t offset = 12; offset <= 36; offset += 4) routines.insert(WordAt(h, offset));
    EXPECT_EQ(routines.size(), 7u);
    ExpectWords("vandrel_elements", reinterpret_cast<const void*>(elements), {AddressOf(&module.Background()), 0});
}

TEST_F(RecordLayout, BackgroundIsAStaticImageWithTheLampAsOnlyChild) {
    const void* background = &module.Background();
    // Word 10 of the record, the same pointer that Lamp() follows to the first child.
    const Word children = WordAt(background, 40);
    ExpectWords("background_image", background,
                {0, 4096, 0, 0, 0, 0, 0, 0, Header(), 0, children, 0, 0x4001, 0, 0,  // common header
                 0, 0,    0, 0, 0});
    // Lamp() is itself found through this list, so the zero after it is the real check: there is
    // no second child.
    ExpectWords("background_children", reinterpret_cast<const void*>(children), {AddressOf(&module.Lamp()), 0});
}

TEST_F(RecordLayout, LampIsAnIconOfTwoImagesFollowingVariable307) {
    // The 15 common words fill offsets 0 to 56, the seven of the variable record start at 60, and
    // the callback is at 88.
    ExpectWords("fuel_lamp", &module.Lamp(),
                {4,         8192, 47, 13, 0, 0, 0, 0, Header(), 0, 0, 0, 0x0007, 0, 0,  // common header
                 307,       0,    0,  0,  0, 0, 0,                                      // variable record
                 kInModule, 0,    0,  0,  0, 0, 2, 0, 0,        0, 0, 0});
}

TEST_F(RecordLayout, MouseRectanglesOpenTwoButtonsInsideTheWholeGauge) {
    // The list is reached the way the host reaches it: install hands it over.
    RecordingServices services;
    module.ImportTable()[0].table = &services.Table(0);
    module.Header().install(0);
    // Install's second call, at offset 0x80, has the list as its first argument. With fewer than
    // two calls in the log, at() throws.
    const Word rects = Calls().calls.at(1).arguments.at(0);
    ASSERT_TRUE(module.Holds(rects));

    const Word none = 0xFFFFFFFF, hand = 5, leftClick = 0x20000000;
    // The first words nest like brackets: the opening 1 of the first record is closed by the 3 of
    // the eighth, with two groups of 1, 2, 3 between them.
    const std::vector<std::vector<Expected>> rows = {
        {1, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {1, 0, 0, 37, 24, none, 44033, 0, 0, 0, 0},
        {2, 0, 0, 37, 24, hand, 0, leftClick, 66224, 0, 0},
        {3, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {1, 42, 0, 37, 24, none, 43815, 0, 0, 0, 0},
        {2, 0, 0, 37, 24, hand, 0, leftClick, 0, kInModule, 0},
        {3, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {3, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, none, 0, 0, 0, 0, 0},
    };
    // Eleven words make a 44-byte record, so the sixth, which names the module's own function,
    // starts at byte 220.
    for (std::size_t i = 0; i < rows.size(); ++i)
        ExpectWords(("switch_rects record " + std::to_string(i + 1)).c_str(),
                    reinterpret_cast<const char*>(rects) + 44 * i, rows[i]);
}

}  // namespace
}  // namespace vandrel_test
