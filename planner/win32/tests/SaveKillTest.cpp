// The planner ended at the moment of each rename of a save of a large
// aircraft file, as a crash would end it there: the folder must always hold
// Aircraft.cfg, and each file the whole old plan or the whole new one. And
// ended after each call that changes Aircraft.cfg or its rollback journal in
// a save written in place (another program holds the file): after the next
// start Aircraft.cfg is the whole old file or the whole new one, with no NUL.
// The program is LastoraEnding.exe, Lastora.exe built with a counter of its
// calls that ends it (EndingSystem.cpp). Every other moment of both saves,
// and power cuts, are covered by the simulation among the native tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ControlIds.h"
#include "LastoraProcess.h"
#include "EndingProgram.h"
#include "TestFolder.h"
#include "forms/MainForm.h"

namespace {

const char* const kMainCaption = "LASTORA version1.0 [Orvanta]";

// About 8.9 MB: the plan's keys at the start, then the rest of a big file.
std::string LargeAircraft() {
    std::string text =
        "[WEIGHT_AND_BALANCE]\r\nCargo_Capacity=11442\r\nFuel_Capacity=18250\r\n"
        "station_load.0=0,0.000000,0.000000,0.000000\r\n\r\n[FUEL]\r\n"
        "LEFTMAIN=0.000000,-16.666667,0.000000,760,0.000000\r\nLEFTAUX=0.000000,-29.166667,0.000000,760,0.000000\r\n"
        "RIGHTMAIN=0.000000,16.666667,0.000000,760,0.000000\r\nRIGHTAUX=0.000000,29.166667,0.000000,760,0.000000\r\n";
    const std::string line = "; the maker's flight model notes, kept as they came with the aircraft ....\r\n";
    while (text.size() < 8900000) text += line;
    return text;
}

const char* const kSettings = "[tool_settings]\r\nstart_screen_delay=0\r\n\r\n[settings]\r\nCargo_Weight=0\r\n";

// The test build beside this test program.
std::string EndingProgramPath() {
    char own[MAX_PATH];
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string path(own);
    return path.erase(path.find_last_of('\\') + 1) + "LastoraEnding.exe";
}

// Starts the program in `folder` (the test build, ended at `endAt` or
// writing its calls into `calls`, when given), types a cargo weight of 5721
// lbs and saves. Returns the program, still running or ending.
std::unique_ptr<LastoraProcess> StartAndSave(const TestFolder& folder, const std::string& endAt = "",
                                             const std::string& calls = "") {
    SetEnvironmentVariableA(kEndAtVariable, endAt.empty() ? nullptr : endAt.c_str());
    SetEnvironmentVariableA(kCallsVariable, calls.empty() ? nullptr : calls.c_str());
    auto program = endAt.empty() && calls.empty()
                       ? std::make_unique<LastoraProcess>(folder)
                       : std::make_unique<LastoraProcess>(EndingProgramPath(), folder.Path());
    SetEnvironmentVariableA(kEndAtVariable, nullptr);
    SetEnvironmentVariableA(kCallsVariable, nullptr);
    HWND main = program->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
    if (!main) {
        ADD_FAILURE() << "no main window";
        return program;
    }
    HWND cargo = program->Control(main, ControlId(MainFormDesign(), MainFormDesign().SpinEdit1));
    LastoraProcess::TypeInto(cargo, "5721");
    EXPECT_TRUE(program->WaitForText(cargo, "5721"));
    EXPECT_TRUE(program->Shortcut(main, 'S', true));
    HWND box = program->WaitForBox("Confirm");
    EXPECT_NE(box, nullptr);
    if (box) {
        EXPECT_TRUE(program->Answer(box, IDYES));
    }
    return program;
}

// Waits until the save StartAndSave began has put its plan into
// Aircraft.cfg, then closes the program.
::testing::AssertionResult SavedAndClosed(const TestFolder& folder, LastoraProcess& program) {
    ::testing::AssertionResult saved = program.WaitFor("the save", [&] {
        return folder.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "station_load.0") ==
               "5721,0.000000,0.000000,0.000000";
    });
    if (!saved) return saved;
    LastoraProcess::CloseWindow(program.WaitForForm(kMainCaption));
    return program.WaitForExit();
}

TEST(SaveKill, EndedAtEveryRenameOfASaveTheFolderHoldsEachFileWholeOldOrWholeNew) {
    const std::string original = LargeAircraft();
    // A save run to its end gives the new files.
    std::string saved;
    std::string savedSettings;
    {
        TestFolder folder;
        folder.Write("Aircraft.cfg", original);
        folder.Write("Lastora.cfg", kSettings);
        auto program = StartAndSave(folder);
        ASSERT_TRUE(SavedAndClosed(folder, *program));
        saved = folder.Read("Aircraft.cfg");
        savedSettings = folder.Read("Lastora.cfg");
        ASSERT_NE(saved, original);
    }
    // The first save renames three times: Lastora.cfg, the original's copy
    // and Aircraft.cfg.
    for (int call = 1; call <= 3; ++call) {
        for (const bool renamed : {false, true}) {
            const std::string endAt = (renamed ? "after " : "before ") + std::to_string(call);
            SCOPED_TRACE("ended " + endAt);
            TestFolder folder;
            folder.Write("Aircraft.cfg", original);
            folder.Write("Lastora.cfg", kSettings);
            auto program = StartAndSave(folder, endAt);
            ASSERT_TRUE(program->WaitForExit()) << "the save made fewer renames";
            ASSERT_EQ(program->ExitCode(), kEndedAtRename) << "the program was not ended at its rename";

            ASSERT_TRUE(folder.Exists("Aircraft.cfg")) << "the aircraft file is gone";
            const std::string aircraft = folder.Read("Aircraft.cfg");
            const std::string settings = folder.Read("Lastora.cfg");
            EXPECT_TRUE(aircraft == original || aircraft == saved) << "Aircraft.cfg holds part of a plan";
            EXPECT_TRUE(settings == kSettings || settings == savedSettings) << "Lastora.cfg holds part of a plan";
            if (aircraft == saved) {
                EXPECT_EQ(settings, savedSettings) << "Lastora.cfg is written first";
            }
            if (folder.Exists("Aircraft.cfg.before-lastora")) {
                EXPECT_TRUE(folder.Read("Aircraft.cfg.before-lastora") == original);
            }
            EXPECT_EQ(settings == savedSettings, call > 1 || renamed);
            EXPECT_EQ(aircraft == saved, call == 3 && renamed);
        }
    }
}

// Another program holding Aircraft.cfg open, letting others read and write
// it but not replace it: the save writes it in place.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The numbers (from 1) of the calls in the list that change Aircraft.cfg
// itself or a rollback journal.
std::vector<int> InPlaceChanges(const std::string& calls) {
    std::vector<int> numbers;
    std::istringstream lines(calls);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const bool aircraft = line.size() > 14 && line.compare(line.size() - 14, 14, "\\Aircraft.cfg\r") == 0;
        if (aircraft || line.find(".journal") != std::string::npos) numbers.push_back(number);
    }
    return numbers;
}

TEST(SaveKill, EndedAfterEveryChangeOfASaveWrittenInPlaceTheNextStartLeavesTheWholeOldOrNewFile) {
    const std::string plan =
        "[WEIGHT_AND_BALANCE]\r\nCargo_Capacity=11442\r\nFuel_Capacity=18250\r\nstation_load.0=%s\r\n\r\n[FUEL]\r\n"
        "LEFTMAIN=0.000000,-16.666667,0.000000,760,0.000000\r\n; the maker's notes\r\n";
    auto withLoad = [&](const std::string& load) {
        std::string text = plan;
        return text.replace(text.find("%s"), 2, load);
    };
    const struct {
        const char* what;
        std::string original;
    } starts[] = {
        {"Aircraft.cfg grows", withLoad("0,0,0,0")},
        {"Aircraft.cfg shrinks", withLoad("11111.000000000000,0.000000000000,0.000000000000,0.000000000000")},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        // A save run to its end gives the new file and the list of its calls.
        std::string saved;
        std::vector<int> changes;
        {
            TestFolder folder;
            folder.Write("Aircraft.cfg", start.original);
            folder.Write("Lastora.cfg", kSettings);
            HeldOpen held(folder.FilePath("Aircraft.cfg"));
            ASSERT_TRUE(held.Held());
            const std::string calls = folder.FilePath("calls.txt");
            auto program = StartAndSave(folder, "", calls);
            ASSERT_TRUE(SavedAndClosed(folder, *program));
            saved = folder.Read("Aircraft.cfg");
            changes = InPlaceChanges(folder.Read("calls.txt"));
            ASSERT_GE(changes.size(), 5u) << "the save was not written in place:\n" << folder.Read("calls.txt");
        }
        for (int change : changes) {
            SCOPED_TRACE("ended after change " + std::to_string(change));
            TestFolder folder;
            folder.Write("Aircraft.cfg", start.original);
            folder.Write("Lastora.cfg", kSettings);
            HeldOpen held(folder.FilePath("Aircraft.cfg"));
            auto ended = StartAndSave(folder, "change " + std::to_string(change));
            ASSERT_TRUE(ended->WaitForExit()) << "the save made fewer changes";
            ASSERT_EQ(ended->ExitCode(), kEndedAtRename) << "the program was not ended at its change";
            // The next start puts back what the ended save left half done.
            LastoraProcess next(folder);
            LastoraProcess::CloseWindow(next.WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs));
            ASSERT_TRUE(next.WaitForExit());
            const std::string aircraft = folder.Read("Aircraft.cfg");
            EXPECT_TRUE(aircraft == start.original || aircraft == saved) << "Aircraft.cfg holds:\n" << aircraft;
            EXPECT_EQ(aircraft.find('\0'), std::string::npos) << "Aircraft.cfg holds a NUL";
        }
    }
}

}  // namespace
