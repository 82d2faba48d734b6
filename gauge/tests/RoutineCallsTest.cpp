// What each of the gauge's routines asks of the panel services: which
// entries, in which order, with which arguments, through which table.
#include <gtest/gtest.h>

#include "RecordingServices.h"
#include "VandrelModule.h"

namespace vandrel_test {
namespace {

using panel::GaugeHeader;

class RoutineCalls : public ::testing::Test {
protected:
    void use_table(int index) { module.import_table()[0].table = &services.table(index); }
    ServiceCall call(panel::Word offset, std::vector<Word> arguments, int table = 0) {
        return {table, offset, std::move(arguments)};
    }
    Word first_element() { return address_of(&module.background()); }
    Word rects() { return call_log().calls.at(1).arguments.at(0); }  // as handed over at mouse-list install
    Word header() { return address_of(&module.header()); }

    VandrelModule module;
    RecordingServices services;
};

TEST_F(RoutineCalls, EachFrameRoutineHandsTheFirstElementToItsService) {
    use_table(0);
    struct Case {
        const char* name;
        void (*run)(GaugeHeader&);
        Word offset;
    };
    const Case cases[] = {
        {"query", [](GaugeHeader& h) { h.query(); }, 0x60},
        {"initialize", [](GaugeHeader& h) { h.initialize(); }, 0x68},
        {"update", [](GaugeHeader& h) { h.update(); }, 0x6C},
        {"draw", [](GaugeHeader& h) { h.draw(); }, 0x74},
    };
    for (const Case& c : cases) {
        call_log().calls.clear();
        c.run(module.header());
        EXPECT_EQ(call_log().calls, std::vector<ServiceCall>{call(c.offset, {first_element()})}) << c.name;
    }
}

TEST_F(RoutineCalls, InstallAndGeneratePassTheirArgumentOnUnchanged) {
    use_table(0);
    for (Word argument : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
        call_log().calls.clear();
        module.header().generate(argument);
        EXPECT_EQ(call_log().calls, std::vector<ServiceCall>{call(0x70, {first_element(), argument})});

        call_log().calls.clear();
        module.header().install(argument);
        ASSERT_FALSE(call_log().calls.empty());
        EXPECT_EQ(call_log().calls.front(), call(0x64, {first_element(), argument}));
    }
}

// The size pointer is formed from the word the host fills during element-list
// install, so it must be read after that service returns.
TEST_F(RoutineCalls, InstallRegistersTheMouseListWithTheSizeFromElementInstall) {
    use_table(0);
    for (Word stored : {0x00401000u, 0x7FFE0010u}) {
        call_log().calls.clear();
        module.background().host_image[0] = 0xDEAD0000;
        call_log().on_call = [&](const ServiceCall& c) {
            if (c.offset == 0x64) module.background().host_image[0] = stored;
        };
        module.header().install(7);
        const Word list = rects();
        EXPECT_EQ(call_log().calls,
                  (std::vector<ServiceCall>{call(0x64, {first_element(), 7}), call(0x80, {list, header(), stored + 4}),
                                            call(0x84, {list, header()})}));
        EXPECT_TRUE(module.holds(list));
    }
}

TEST_F(RoutineCalls, KillUnregistersTheMouseListBeforeKillingTheElements) {
    use_table(0);
    module.header().install(0);
    const Word list = rects();
    call_log().calls.clear();
    module.header().kill();
    EXPECT_EQ(call_log().calls,
              (std::vector<ServiceCall>{call(0x88, {list, header()}), call(0x7C, {first_element()})}));
}

TEST_F(RoutineCalls, EveryCallFollowsTheTableAddressPresentAtThatMoment) {
    use_table(0);
    module.header().update();
    use_table(1);
    module.header().draw();
    // A table replaced during element-list install takes the rest of install's calls.
    call_log().on_call = [&](const ServiceCall& c) {
        if (c.offset == 0x64) use_table(0);
    };
    module.header().install(3);
    const Word list = call_log().calls.at(3).arguments.at(0);
    const Word size = call_log().calls.at(3).arguments.at(2);
    EXPECT_EQ(call_log().calls,
              (std::vector<ServiceCall>{call(0x6C, {first_element()}, 0), call(0x74, {first_element()}, 1),
                                        call(0x64, {first_element(), 3}, 1), call(0x80, {list, header(), size}, 0),
                                        call(0x84, {list, header()}, 0)}));
}

}  // namespace
}  // namespace vandrel_test
