// The planner ended at the moment of each rename of a save of a large
// aircraft file, as a crash would end it there: the folder must always hold
// Aircraft.cfg, and each file the whole old plan or the whole new one. The
// program is LastoraEnding.exe, Lastora.exe built with a counter of its
// renames that ends it (EndingSystem.cpp). Every other moment of both saves,
// and power cuts, are covered by the simulation among the native tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// Starts the program in `folder` (ended at `endAt` when given), types a cargo
// weight of 5721 lbs and saves. Returns the program, still running or ending.
std::unique_ptr<LastoraProcess> StartAndSave(const TestFolder& folder, const std::string& endAt = "") {
    SetEnvironmentVariableA(kEndAtVariable, endAt.empty() ? nullptr : endAt.c_str());
    auto program = endAt.empty() ? std::make_unique<LastoraProcess>(folder)
                                 : std::make_unique<LastoraProcess>(EndingProgramPath(), folder.Path());
    SetEnvironmentVariableA(kEndAtVariable, nullptr);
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
        ASSERT_TRUE(program->WaitFor("the save", [&] {
            return folder.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "station_load.0") ==
                   "5721,0.000000,0.000000,0.000000";
        }));
        LastoraProcess::CloseWindow(program->WaitForForm(kMainCaption));
        ASSERT_TRUE(program->WaitForExit());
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

}  // namespace
