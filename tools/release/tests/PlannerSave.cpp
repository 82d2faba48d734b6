// Lastora.exe, as a release put it into an aircraft folder that holds a real
// Aircraft.cfg, saving a weight there as a pilot does.
#include "PlannerSave.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlIds.h"
#include "LastoraProcess.h"
#include "forms/MainForm.h"
#include "TestFiles.h"

namespace {

// One line of an INI file with the section it stands in; lines keep their
// own ends ("\r" included), so that comparing them compares every byte.
struct Line {
    std::string section, key, value, text;
};

std::vector<Line> Lines(const std::string& file) {
    std::vector<Line> lines;
    std::string section;
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        end = end == std::string::npos ? file.size() : end + 1;
        Line line{section, "", "", file.substr(start, end - start)};
        const std::string trimmed = Trim(line.text);
        const size_t equals = trimmed.find('=');
        if (!trimmed.empty() && trimmed.front() == '[' && trimmed.find(']') != std::string::npos) {
            section = line.section = trimmed.substr(1, trimmed.find(']') - 1);
        } else if (!trimmed.empty() && trimmed.front() != ';' && equals != std::string::npos) {
            line.key = Trim(trimmed.substr(0, equals));
            line.value = Trim(trimmed.substr(equals + 1));
        }
        lines.push_back(line);
        start = end;
    }
    return lines;
}

struct Written {
    const char* section;
    const char* key;
    const char* value;
};

// What a save of 4321 lbs of cargo and 18250 lbs of fuel writes into the aircraft file.
const Written kAircraftKeys[] = {
    {"WEIGHT_AND_BALANCE", "station_load.0", "4321,0.000000,0.000000,0.000000"},
    {"FUEL", "LEFTMAIN", "0.000000,-16.666667,0.000000,760,0.000000"},
    {"FUEL", "LEFTAUX", "0.000000,-29.166667,0.000000,760,0.000000"},
    {"FUEL", "RIGHTMAIN", "0.000000,16.666667,0.000000,760,0.000000"},
    {"FUEL", "RIGHTAUX", "0.000000,29.166667,0.000000,760,0.000000"},
};

bool IsWritten(const Line& line) {
    for (const Written& key : kAircraftKeys)
        if (SameName(line.section, key.section) && SameName(line.key, key.key)) return true;
    return false;
}

std::vector<std::string> Kept(const std::string& file) {
    std::vector<std::string> kept;
    for (const Line& line : Lines(file))
        if (!IsWritten(line)) kept.push_back(line.text);
    return kept;
}

std::string Value(const std::string& file, const std::string& section, const std::string& key) {
    std::string found;
    for (const Line& line : Lines(file))
        if (SameName(line.section, section) && SameName(line.key, key)) found = line.value;
    return found;
}

}  // namespace

void ExpectPlannerSavesAWeight(const std::string& exe, const std::string& folder, const std::string& original) {
    ASSERT_FALSE(original.empty());
    const std::string aircraftPath = folder + "\\Aircraft.cfg", settingsPath = folder + "\\Lastora.cfg";
    const std::string shippedSettings = ReadWholeFile(settingsPath);
    ASSERT_NE(shippedSettings.find("start_screen_delay"), std::string::npos) << "the release's commented Lastora.cfg";

    const TForm1 form;
    LastoraProcess program(exe, folder);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    HWND cargo = program.Control(main, ControlId(form, form.SpinEdit1));
    LastoraProcess::ClickAt(cargo, 4, 4);
    LastoraProcess::TypeInto(cargo, "4321");
    ASSERT_TRUE(program.WaitForText(program.Control(main, ControlId(form, form.Label5)), "4321 lbs = 1959 kg"));

    ASSERT_TRUE(program.Shortcut(main, 'S', true));
    HWND box = program.WaitForBox("Confirm");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(LastoraProcess::BoxText(box), "Update aircraft configuration file?");
    ASSERT_TRUE(program.Answer(box, IDYES));
    ASSERT_TRUE(program.WaitFor("the saved fuel tanks", [&] {
        return Value(ReadWholeFile(aircraftPath), "FUEL", "RIGHTAUX") == kAircraftKeys[4].value;
    }));
    LastoraProcess::CloseWindow(main);
    ASSERT_TRUE(program.WaitForExit()) << "nothing changed since the save, so closing asks nothing";

    const std::string aircraft = ReadWholeFile(aircraftPath);
    for (const Written& key : kAircraftKeys) EXPECT_EQ(Value(aircraft, key.section, key.key), key.value) << key.key;
    EXPECT_EQ(Kept(aircraft), Kept(original)) << "every other line, byte for byte";
    EXPECT_EQ(ReadWholeFile(aircraftPath + ".before-lastora"), original) << "the original kept for the way back";

    const std::string settings = ReadWholeFile(settingsPath);
    EXPECT_EQ(settings.substr(0, shippedSettings.size()), shippedSettings) << "the comments stay";
    EXPECT_EQ(Value(settings, "settings", "Cargo_Weight"), "4321");
    EXPECT_EQ(Value(settings, "settings", "Fuel_Weight"), "18250");
    EXPECT_EQ(Value(settings, "tool_settings", "start_screen_delay"), "3000");
}
