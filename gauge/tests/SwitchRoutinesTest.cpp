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
    Word fuelEvent;
};

Word HighWord(double value) {
    Word words[2];
    std::memcpy(words, &value, sizeof words);
    return words[1];
}

// The lamp reads the first word as an integer, the click the two words as a double.
const ValueCase kValues[] = {
    {"integer 0", 0, 0, 0.0, 65956},
    {"integer 1", 1, 0, 1.0, 65955},
    {"integer -1", 0xFFFFFFFF, 0, 1.0, 65955},
    {"double 1.0", 0, HighWord(1.0), 0.0, 65955},
    {"double -0.0", 0, HighWord(-0.0), 0.0, 65956},
    {"double 2.5", 0, HighWord(2.5), 0.0, 65955},
};

class SwitchRoutines : public ::testing::Test {
protected:
    void SetUp() override { module.ImportTable()[0].table = &services.Table(0); }

    VandrelModule module;
    RecordingServices services;
};

TEST_F(SwitchRoutines, LampCallbackIsOneWhileTheFirstWordOfTheValueIsNonzero) {
    const panel::IconCallback callback = module.Lamp().callback;
    ASSERT_TRUE(module.Holds(AddressOf(reinterpret_cast<const void*>(callback))));
    for (const ValueCase& c : kValues) {
        panel::VariableRecord record{307, 0, 0, {c.low, c.high}, {0, 0}};  // any record: it reads the one it is given
        EXPECT_EQ(callback(&record), c.lamp) << c.name;
    }
    EXPECT_TRUE(Calls().calls.empty());
}

TEST_F(SwitchRoutines, FuelClickSendsTheEventChosenByTheLampsValue) {
    // The FUEL function is named by the sixth mouse rectangle, reached through install.
    module.Header().install(0);
    const auto* rects = reinterpret_cast<panel::MouseRect*>(Calls().calls.at(1).arguments.at(0));
    const panel::MouseFunction fuelClick = rects[5].function;
    for (const ValueCase& c : kValues) {
        Calls().calls.clear();
        Calls().keyEventResult = 0xC0FFEE00 + c.fuelEvent;
        module.Lamp().variable.value[0] = c.low;
        module.Lamp().variable.value[1] = c.high;
        // Neither argument is read: a pointer that leads nowhere is fine.
        EXPECT_EQ(fuelClick(reinterpret_cast<panel::PixelPoint*>(1), 0xFFFFFFFF), 0xC0FFEE00 + c.fuelEvent) << c.name;
        EXPECT_EQ(Calls().calls, (std::vector<ServiceCall>{{0, 0x90, {c.fuelEvent, 0}}})) << c.name;
        EXPECT_EQ(module.Lamp().variable.value[0], c.low) << c.name;  // the click writes nothing
    }
}

}  // namespace
}  // namespace vandrel_test
