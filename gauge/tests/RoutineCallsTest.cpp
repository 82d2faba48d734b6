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
    // Stores only the table's address in the gauge's import entry, so services must outlive any
    // routine that is called.
    void UseTable(int index) { module.ImportTable()[0].table = &services.Table(index); }
    ServiceCall Call(panel::Word offset, std::vector<Word> arguments, int table = 0) {
        return {table, offset, std::move(arguments)};
    }
    Word FirstElement() { return AddressOf(&module.Background()); }
    // Holds only if the log was empty before install, which makes the 0x80 call entry 1. Take the
    // address before clearing the log.
    Word Rects() { return Calls().calls.at(1).arguments.at(0); }  // as handed over at mouse-list install
    Word Header() { return AddressOf(&module.Header()); }

    VandrelModule module;
    RecordingServices services;
};

TEST_F(RoutineCalls, EachFrameRoutineHandsTheFirstElementToItsService) {
    UseTable(0);
    struct Case {
        const char* name;
        void (*run)(GaugeHeader&);
        Word offset;
    };
    // Lambdas without captures convert to plain function pointers, so each case can name a
    // different routine of the header.
    const Case cases[] = {
        {"query", [](GaugeHeader& h) { h.query(); }, 0x60},
        {"initialize", [](GaugeHeader& h) { h.initialize(); }, 0x68},
        {"update", [](GaugeHeader& h) { h.update(); }, 0x6C},
        {"draw", [](GaugeHeader& h) { h.draw(); }, 0x74},
    };
    for (const Case& c : cases) {
        Calls().calls.clear();
        c.run(module.Header());
        // Comparing the whole log, not just its first entry, also rules out any extra call.
        EXPECT_EQ(Calls().calls, std::vector<ServiceCall>{Call(c.offset, {FirstElement()})}) << c.name;
    }
}

TEST_F(RoutineCalls, InstallAndGeneratePassTheirArgumentOnUnchanged) {
    UseTable(0);
    // Zero, the sign bit alone and all bits set would expose a routine that narrows, tests or
    // alters the argument.
    for (Word argument : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
        Calls().calls.clear();
        module.Header().generate(argument);
        EXPECT_EQ(Calls().calls, std::vector<ServiceCall>{Call(0x70, {FirstElement(), argument})});

        Calls().calls.clear();
        module.Header().install(argument);
        // front() on an empty log is undefined, so the test stops here if install called nothing.
        ASSERT_FALSE(Calls().calls.empty());
        EXPECT_EQ(Calls().calls.front(), Call(0x64, {FirstElement(), argument}));
    }
}

// The size pointer is formed from the word the host fills during element-list
// install, so it must be read after that service returns.
TEST_F(RoutineCalls, InstallRegistersTheMouseListWithTheSizeFromElementInstall) {
    UseTable(0);
    for (Word stored : {0x00401000u, 0x7FFE0010u}) {
        Calls().calls.clear();
        // A marker from before the call: were the word read too early, the size pointer would come
        // out as 0xDEAD0004.
        module.Background().host_image[0] = 0xDEAD0000;
        // Plays the host by filling the word while the 0x64 service is still running. It captures
        // this round's value by reference, so each round sets a new hook before install.
        Calls().onCall = [&](const ServiceCall& c) {
            if (c.offset == 0x64) module.Background().host_image[0] = stored;
        };
        module.Header().install(7);
        const Word list = Rects();
        // With 0x00401000 stored, the third argument of the 0x80 call must be 0x00401004.
        EXPECT_EQ(Calls().calls,
                  (std::vector<ServiceCall>{Call(0x64, {FirstElement(), 7}), Call(0x80, {list, Header(), stored + 4}),
                                            Call(0x84, {list, Header()})}));
        EXPECT_TRUE(module.Holds(list));
    }
}

TEST_F(RoutineCalls, KillUnregistersTheMouseListBeforeKillingTheElements) {
    UseTable(0);
    module.Header().install(0);
    // The address comes from install's log, so it is taken before the log is cleared for kill.
    const Word list = Rects();
    Calls().calls.clear();
    module.Header().kill();
    EXPECT_EQ(Calls().calls, (std::vector<ServiceCall>{Call(0x88, {list, Header()}), Call(0x7C, {FirstElement()})}));
}

TEST_F(RoutineCalls, EveryCallFollowsTheTableAddressPresentAtThatMoment) {
    UseTable(0);
    module.Header().update();
    UseTable(1);
    module.Header().draw();
    // A table replaced during element-list install takes the rest of install's calls.
    Calls().onCall = [&](const ServiceCall& c) {
        if (c.offset == 0x64) UseTable(0);
    };
    module.Header().install(3);
    // Update and draw are entries 0 and 1 and element install is 2, so the mouse list is handed
    // over in entry 3, and Rects() would look in the wrong place.
    const Word list = Calls().calls.at(3).arguments.at(0);
    // Taken from the log itself, since this test is about which table is used; the size has its
    // own test above.
    const Word size = Calls().calls.at(3).arguments.at(2);
    EXPECT_EQ(Calls().calls,
              (std::vector<ServiceCall>{Call(0x6C, {FirstElement()}, 0), Call(0x74, {FirstElement()}, 1),
                                        Call(0x64, {FirstElement(), 3}, 1), Call(0x80, {list, Header(), size}, 0),
                                        Call(0x84, {list, Header()}, 0)}));
}

}  // namespace
}  // namespace vandrel_test
