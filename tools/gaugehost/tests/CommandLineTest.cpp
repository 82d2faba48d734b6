// The gauge host's command line: values, usage errors, module errors, and one
// whole run against the real gauge.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include <windows.h>

#include "CommandLine.h"
#include "TestFiles.h"

namespace gaugehost {
namespace {

using gaugehost_test::BesideTestProgram;

struct HostRun {
    int status;
    std::string out, err;
};

HostRun RunHost(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = RunGaugehost(arguments, out, err);
    return {status, out.str(), err.str()};
}

std::array<panel::Word, 2> WordsOf(double value) {
    std::array<panel::Word, 2> words;
    std::memcpy(words.data(), &value, sizeof value);
    return words;
}

TEST(GaugeHostCommandLine, WholeNumbersAreIntegersAndOtherNumbersDoubles) {
    struct Case {
        const char* text;
        std::array<panel::Word, 2> words;
        bool integer;
    };
    const Case cases[] = {
        {"1", {1, 0}, true},
        {"0", {0, 0}, true},
        {"-1", {0xFFFFFFFF, 0}, true},
        {"0x10", {16, 0}, true},
        {"4294967295", {0xFFFFFFFF, 0}, true},
        {"010", {10, 0}, true},
        {"1.0", WordsOf(1.0), false},
        {"-0.0", WordsOf(-0.0), false},
        {"2e3", WordsOf(2000.0), false},
    };
    for (const Case& c : cases) {
        const SimValue value = ParseValue(c.text);
        EXPECT_EQ(value.words, c.words) << c.text;
        EXPECT_EQ(value.isInteger, c.integer) << c.text;
    }
    for (const char* bad : {"", "one", "1.5x", "4294967296", "-2147483649", " 1"})
        EXPECT_THROW(ParseValue(bad), UsageError) << bad;
}

TEST(GaugeHostCommandLine, BadCommandLinesGetTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.gau", "b.gau"},
        {"a.gau", "--var", "307"},
        {"a.gau", "--var", "x=1"},
        {"a.gau", "--click", "10"},
        {"a.gau", "--click", "10,5,side"},
        {"a.gau", "--frames", "0"},
        {"a.gau", "--panel", "red"},
        {"a.gau", "--out"},
        {"a.gau", "--colour", "ff0000"},
    };
    for (const auto& arguments : cases) {
        const HostRun result = RunHost(arguments);
        EXPECT_EQ(result.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_NE(result.err.find("usage: gaugehost MODULE"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
}

TEST(GaugeHostCommandLine, ModulesThatCannotRunAreNamedWithTheReason) {
    const std::string textFile = gaugehost_test::TemporaryFile("gaugehost-text.gau", "not a module\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{BesideTestProgram("missing.gau")}, "missing.gau: no such file"},
        {{textFile}, "gaugehost-text.gau: not a gauge module: not a 32-bit Windows DLL"},
        {{BesideTestProgram("gaugehost_fixture_no_linkage.dll")}, "not a gauge module: it exports no 'Linkage'"},
        {{BesideTestProgram("gaugehost_fixture_no_import_table.gau")},
         "not a gauge module: it exports no 'ImportTable'"},
        {{BesideTestProgram("gaugehost_fixture_old_header.gau")},
         "gauge 'fixture' has header version 500; this host knows version 610 only"},
        {{BesideTestProgram("vandrel.gau"), "--gauge", "other"}, "no gauge named 'other' (it holds vandrel)"},
        {{BesideTestProgram("gaugehost_fixture_null_routines.gau")},
         "gauge 'fixture''s routine 'query' is no routine (null), so the module is damaged"},
        {{BesideTestProgram("gaugehost_fixture_header_outside.gau")},
         "gauge table entry 1 points outside the module, which is damaged"},
    };
    for (const Case& c : cases) {
        const HostRun result = RunHost(c.arguments);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.err.rfind("gaugehost: error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// A gauge whose routine faults, in the host program itself: the fault is
// reported with the routine it happened in, and the host ends, never waiting
// for a debugger.
TEST(GaugeHostCommandLine, AFaultInAGaugesRoutineEndsTheHostWithTheRoutinesName) {
    const std::string err = gaugehost_test::TemporaryFile("gaugehost-fault.txt", "");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE errFile = CreateFileA(err.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(errFile, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errFile;
    startup.hStdOutput = errFile;
    std::string command = "\"" + BesideTestProgram("gaugehost.exe") + "\" \"" +
                          BesideTestProgram("gaugehost_fixture_faulting.gau") + "\"";
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(errFile);
    ASSERT_TRUE(started) << command;
    CloseHandle(process.hThread);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0) << "the host did not end";
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    std::ifstream in(err, std::ios::binary);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 1u);
    // The routine's name and the fault's code and address; which code a
    // processor fault gets is the machine's (natively or under an emulator).
    EXPECT_TRUE(std::regex_search(
        said, std::regex("gaugehost: error: gauge 'fixture', routine 'query' faulted \\(exception 0x[0-9A-F]{8} at "
                         "0x[0-9A-F]{8}\\)")))
        << said;
}

TEST(GaugeHostCommandLine, RendersAndClicksTheGauge) {
    const std::string module = BesideTestProgram("vandrel.gau");
    const std::string picture = gaugehost_test::TemporaryFile("gaugehost-picture.bmp", "");
    const HostRun result =
        RunHost({module, "--var", "307=1", "--var", "12=-0.0", "--out", picture, "--scale", "2", "--click", "60,15",
                 "--click", "39,10", "--click", "10,10,right", "--click", "10,10"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "variable 307 = 1 (integer)\n"
              "variable 12 = -0.0 (double)\n"
              "gauge vandrel from " +
                  module +
                  ", header version 610\n"
                  "frames: 1, picture 79 x 24\n"
                  "picture written to " +
                  picture +
                  "\n"
                  "click 60,15 left (cursor hand, help 43815): key event 65955 value 0\n"
                  "click 39,10 left (cursor none, help 0): nothing sent\n"
                  "click 10,10 right (cursor hand, help 44033): nothing sent\n"
                  "click 10,10 left (cursor hand, help 44033): key event 66224 value 0\n");

    // 158 x 48 pixels of 3 bytes, rows padded to 476 bytes; bottom row first.
    std::ifstream file(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 54u + 476u * 48u);
    const std::size_t lamp = 54 + 476 * (47 - 2 * 15) + 3 * (2 * 60);  // gauge pixel (60, 15)
    EXPECT_EQ(bytes.substr(lamp, 3), std::string("\x40\xFF\x40", 3));
}

}  // namespace
}  // namespace gaugehost
