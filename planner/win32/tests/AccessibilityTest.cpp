// Lastora.exe read through the accessibility interface from another program,
// as a screen reader reads it: every control the user can reach has a name
// that says what it is, cargo or fuel, with its role and its value.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlIds.h"
#include "LastoraProcess.h"
#include "TestFiles.h"
#include "TestFolder.h"
#include "core/Shell.h"
#include "forms/About.h"
#include "forms/MainForm.h"
#include "forms/WeightS.h"

namespace {

struct Read {
    std::string name;
    long role = 0;
    std::string value;
    long state = 0;
};

std::string Narrow(BSTR text) {
    std::string narrow;
    if (!text) return narrow;
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
    SysFreeString(text);
    return narrow;
}

// What a tool in another process reads of a window's client area.
Read ReadWindow(HWND window) {
    Read read;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object) {
        read.name = "<no object>";
        return read;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) read.name = Narrow(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) read.value = Narrow(text);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) read.role = role.lVal;
    VariantClear(&role);
    VARIANT state;
    VariantInit(&state);
    if (SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4) read.state = state.lVal;
    VariantClear(&state);
    object->Release();
    return read;
}

// Every control the keyboard or a reader reaches in `form` has a name: the
// shown windows in any role a user works or reads.
void ExpectEveryShownControlNamed(HWND form) {
    const long named[] = {ROLE_SYSTEM_TEXT,        ROLE_SYSTEM_COMBOBOX,   ROLE_SYSTEM_SLIDER,
                          ROLE_SYSTEM_PROGRESSBAR, ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_RADIOBUTTON,
                          ROLE_SYSTEM_SPINBUTTON,  ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_GROUPING,
                          ROLE_SYSTEM_LINK};
    int controls = 0;
    for (HWND window : Children(form)) {
        if (!IsWindowVisible(window)) continue;
        const Read read = ReadWindow(window);
        if (std::find(std::begin(named), std::end(named), read.role) == std::end(named)) continue;
        ++controls;
        EXPECT_FALSE(read.name.empty()) << "a control in role " << read.role << " reading \"" << read.value
                                        << "\" has no name";
    }
    EXPECT_GT(controls, 0);
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        folder_.Write("Aircraft.cfg", kPlainAircraft);
        folder_.Write("Lastora.cfg", kPlainSettings);
        program_ = std::make_unique<LastoraProcess>(folder_);
        ASSERT_TRUE(program_->Started());
        main_ = program_->WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        program_.reset();
        CoUninitialize();
    }

    HWND Control(const TControl& control) const {
        return program_->Control(main_, ControlId(MainFormDesign(), control));
    }
    void Menu(const char* item) const {
        LastoraProcess::MenuCommand(main_, MenuCommandId(MainFormDesign().MainMenu1, item));
    }

    TestFolder folder_;
    std::unique_ptr<LastoraProcess> program_;
    HWND main_ = nullptr;
};

struct Expected {
    HWND window;
    const char* name;
    long role;
    const char* value;  // nullptr: not checked
};

void ExpectReads(const std::vector<Expected>& table) {
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.name);
        const Read read = ReadWindow(expected.window);
        EXPECT_EQ(read.name, expected.name);
        EXPECT_EQ(read.role, expected.role);
        if (expected.value) {
            EXPECT_EQ(read.value, expected.value);
        }
    }
}

// The main window in the cargo group, the values following a change, then
// the fuel group's controls in the same place saying fuel; and the weight
// settings' four fields, and the about box.
TEST_F(AccessibilityTest, EveryControlSaysWhatItIsCargoOrFuel) {
    const TForm1& f = MainFormDesign();
    HWND cargo = Control(f.SpinEdit1);
    HWND cargoPresets = Control(f.ComboBox1);
    ExpectReads({
        {Control(f.GroupBox1), "Load Cargo:", ROLE_SYSTEM_GROUPING, nullptr},
        {cargo, "Cargo weight in lbs", ROLE_SYSTEM_TEXT, "5000"},
        {FindWindowExA(cargo, nullptr, nullptr, nullptr), "Cargo weight in lbs", ROLE_SYSTEM_SPINBUTTON, "5000"},
        {cargoPresets, "Cargo load presets", ROLE_SYSTEM_COMBOBOX, "manual cargo load ..."},
        {FindWindowExA(cargoPresets, nullptr, "Edit", nullptr), "Cargo load presets", ROLE_SYSTEM_TEXT, nullptr},
        {Control(f.ScrollBar1), "Cargo weight", ROLE_SYSTEM_SLIDER, "5000 lbs"},
        {Control(f.Gauge1), "Cargo load in percent", ROLE_SYSTEM_PROGRESSBAR, "43%"},
        {Control(f.Label5), "Cargo Weight: 5000 lbs = 2267 kg", ROLE_SYSTEM_STATICTEXT, nullptr},
        {Control(f.Label6), "Fuel Weight: 18250 lbs = 8276 kg", ROLE_SYSTEM_STATICTEXT, nullptr},
        {Control(f.RadioButton1), "Load Cargo...", ROLE_SYSTEM_RADIOBUTTON, nullptr},
        {Control(f.RadioButton2), "Load Fuel...", ROLE_SYSTEM_RADIOBUTTON, nullptr},
        {Control(f.Button1), "Update aircraft configuration file with new settings...", ROLE_SYSTEM_PUSHBUTTON,
         nullptr},
    });
    ExpectEveryShownControlNamed(main_);
    auto checked = [&](const TControl& radio) {
        return (ReadWindow(Control(radio)).state & STATE_SYSTEM_CHECKED) != 0;
    };
    EXPECT_TRUE(checked(f.RadioButton1));
    EXPECT_FALSE(checked(f.RadioButton2));

    // What is read follows the plan: one step up.
    LastoraProcess::Key(cargo, VK_UP);
    ASSERT_TRUE(program_->WaitForText(cargo, "5001"));
    ExpectReads({
        {Control(f.ScrollBar1), "Cargo weight", ROLE_SYSTEM_SLIDER, "5001 lbs"},
        {Control(f.Label5), "Cargo Weight: 5001 lbs = 2268 kg", ROLE_SYSTEM_STATICTEXT, nullptr},
    });

    Menu("LoadFuel1");
    // The program shows the new group before it hides the old one.
    ASSERT_TRUE(program_->WaitFor("the fuel group alone", [&] {
        return IsWindowVisible(Control(f.GroupBox2)) && !IsWindowVisible(Control(f.GroupBox1));
    }));
    ExpectReads({
        {Control(f.GroupBox2), "Load Fuel:", ROLE_SYSTEM_GROUPING, nullptr},
        {Control(f.SpinEdit2), "Fuel weight in lbs", ROLE_SYSTEM_TEXT, "18250"},
        {Control(f.ComboBox2), "Fuel load presets", ROLE_SYSTEM_COMBOBOX, "manuel fuel load ..."},
        {Control(f.ScrollBar2), "Fuel weight", ROLE_SYSTEM_SLIDER, "18250 lbs"},
        {Control(f.Gauge2), "Fuel load in percent", ROLE_SYSTEM_PROGRESSBAR, "100%"},
    });
    ExpectEveryShownControlNamed(main_);
    EXPECT_FALSE(checked(f.RadioButton1));
    EXPECT_TRUE(checked(f.RadioButton2));

    const TForm5& weights = WeightsDesign();
    Menu("WeightSettings1");
    HWND dialog = program_->WaitForForm("LASTORA weight settings:");
    ASSERT_NE(dialog, nullptr);
    auto field = [&](const TControl& control) { return program_->Control(dialog, ControlId(weights, control)); };
    ExpectReads({
        {field(weights.SpinEdit1), "Aircraft Empty Weight in lbs", ROLE_SYSTEM_TEXT, "43308"},
        {field(weights.SpinEdit2), "Maximum Takeoff Weight in lbs", ROLE_SYSTEM_TEXT, "73000"},
        {field(weights.SpinEdit4), "Maximum Cargo Weight in lbs", ROLE_SYSTEM_TEXT, "11442"},
        {field(weights.SpinEdit5), "Maximum Fuel Weight in lbs", ROLE_SYSTEM_TEXT, "18250"},
        {field(weights.Button2), "Cancel", ROLE_SYSTEM_PUSHBUTTON, nullptr},
    });
    ExpectEveryShownControlNamed(dialog);
    ASSERT_TRUE(program_->Answer(dialog, ControlId(weights, weights.Button2)));

    const TForm3& about = AboutDesign();
    Menu("About1");
    HWND box = program_->WaitForForm("About LASTORA:");
    ASSERT_NE(box, nullptr);
    ExpectReads({{program_->Control(box, ControlId(about, about.Label6)), HomePageAddress, ROLE_SYSTEM_LINK, nullptr}});
    ExpectEveryShownControlNamed(box);
}

}  // namespace
