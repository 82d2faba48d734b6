// The lamp callback and the FUEL click function, called directly.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordingServices.h"
#include "VandrelModule.h"

namespace vandrel_test {
namespace {

struct ValueCase {
    const char* name;
    Word low, high;  // the variable record's value, first and second word
    double lamp;
    Word fuel_event;
};

Word high_word(double value) {
    Word words[2];
    std::memcpy(words, &value, sizeof words);
    return words[1];
}

// The lamp reads the first word as an integer, the click the two words as a double.
const ValueCase kValues[] = {
    {"integer 0", 0, 0, 0.0, 65956},
    {"integer 1", 1, 0, 1.0, 65955},
    {"integer -1", 0xFFFFFFFF, 0, 1.0, 65955},
    {"double 1.0", 0, high_word(1.0), 0.0, 65955},
    {"double -0.0", 0, high_word(-0.0), 0.0, 65956},
    {"double 2.5", 0, high_word(2.5), 0.0, 65955},
};

class SwitchRoutines : public ::testing::Test {
protected:
    void SetUp() override { module.import_table()[0].table = &services.table(0); }

    VandrelModule module;
    RecordingServices services;
};

TEST_F(SwitchRoutines, LampCallbackIsOneWhileTheFirstWordOfTheValueIsNonzero) {
    const panel::IconCallback callback = module.lamp().callback;
    ASSERT_TRUE(module.holds(address_of(reinterpret_cast<const void*>(callback))));
    for (const ValueCase& c : kValues) {
        panel::VariableRecord record{307, 0, 0, {c.low, c.high}, {0, 0}};  // any record: it reads the one it is given
        EXPECT_EQ(callback(&record), c.lamp) << c.name;
    }
    EXPECT_TRUE(call_log().calls.empty());
}

TEST_F(SwitchRoutines, FuelClickSendsTheEventChosenByTheLampsValue) {
    // The FUEL function is named by the sixth mouse rectangle, reached through install.
    module.header().install(0);
    const auto* rects = reinterpret_cast<panel::MouseRect*>(call_log().calls.at(1).arguments.at(0));
    const panel::MouseFunction fuel_click = rects[5].function;
    for (const ValueCase& c : kValues) {
        call_log().calls.clear();
        call_log().key_event_result = 0xC0FFEE00 + c.fuel_event;
        module.lamp().variable.value[0] = c.low;
        module.lamp().variable.value[1] = c.high;
        // Neither argument is read: a pointer that leads nowhere is fine.
        EXPECT_EQ(fuel_click(reinterpret_cast<panel::PixelPoint*>(1), 0xFFFFFFFF), 0xC0FFEE00 + c.fuel_event) << c.name;
        EXPECT_EQ(call_log().calls, (std::vector<ServiceCall>{{0, 0x90, {c.fuel_event, 0}}})) << c.name;
        EXPECT_EQ(module.lamp().variable.value[0], c.low) << c.name;  // the click writes nothing
    }
}

}  // namespace
}  // namespace vandrel_test
