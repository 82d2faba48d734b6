#include "PlannerHarness.h"
#include "core/ProfileFile.h"

namespace {

class MainFormTest : public PlannerTest {
protected:
    void StartWith(const std::string& aircraft, const std::string& settings = "") {
        SetAircraft(aircraft);
        if (!settings.empty()) SetSettings(settings);
        Start();
    }
};

TEST_F(MainFormTest, OneRequestThroughThePlanner) {
    StartWith("[WEIGHT_AND_BALANCE]\r\nFuel_Capacity=18250\r\n");
    EXPECT_EQ(modal.shownForms, std::vector<std::string>{"Form2"});
    EXPECT_EQ(Form2->Timer1.Interval(), 3000u);
    EXPECT_FALSE(Form2->Timer1.Enabled());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form1->Label5.Caption(), "0 lbs = 0 kg");
    EXPECT_EQ(Form1->Label6.Caption(), "18250 lbs = 8276 kg");
    EXPECT_EQ(Form1->Gauge2.PercentText(), "100%");

    Do([] { Form1->RadioButton2.Click(); });
    EXPECT_TRUE(Form1->GroupBox2.Visible());
    EXPECT_FALSE(Form1->GroupBox1.Visible());
    Do([] { Form1->ComboBox2.PickItem(2); });  // "Half Load"
    EXPECT_EQ(Form1->SpinEdit2.Text(), "9125");
    EXPECT_EQ(Form1->Gauge2.PercentText(), "50%");
    EXPECT_EQ(Form1->ScrollBar2.Position(), 9125);
    EXPECT_EQ(Form1->Label6.Caption(), "9125 lbs = 4138 kg");
    EXPECT_TRUE(LoadPlan.Modified);

    dialogs.answers = {Answer::Yes};
    Do([] { Form1->Save1Click(); });
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"confirm: Update aircraft configuration file?"});
    EXPECT_EQ(Settings(), "[settings]\r\nCargo_Weight=0\r\nFuel_Weight=9125\r\n");
    EXPECT_EQ(Aircraft(),
              "[WEIGHT_AND_BALANCE]\r\nFuel_Capacity=18250\r\nstation_load.0=0,0.000000,0.000000,0.000000\r\n"
              "\r\n[FUEL]\r\n"
              "LEFTMAIN=0.000000,-16.666667,0.000000,380,0.000000\r\n"
              "LEFTAUX=0.000000,-29.166667,0.000000,380,0.000000\r\n"
              "RIGHTMAIN=0.000000,16.666667,0.000000,380,0.000000\r\n"
              "RIGHTAUX=0.000000,29.166667,0.000000,380,0.000000\r\n");
    EXPECT_FALSE(LoadPlan.Modified);

    Do([] { Form1->ExitBeenden1Click(); });
    EXPECT_TRUE(Application.Terminated);
    EXPECT_EQ(dialogs.shown.size(), 1u);  // closing asked nothing
}

TEST_F(MainFormTest, MissingAircraftFileEndsTheProgram) {
    std::filesystem::create_directory(Folder() / "Aircraft.cfg");  // a folder does not count
    Start();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: Error: Cant find Aircraft.cfg file !!!"});
    EXPECT_TRUE(Application.Terminated);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Lastora.cfg"));
}

TEST_F(MainFormTest, NegativeCapacitySkipsSplashButShowsWindow) {
    StartWith("[WEIGHT_AND_BALANCE]\nCargo_Capacity=-5\n");
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Value must be between 1 and 2147483647."});
    EXPECT_TRUE(modal.shownForms.empty());
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(MainFormTest, TypedWeightAboveCapacity) {
    StartWith("[WEIGHT_AND_BALANCE]\n", "[settings]\nCargo_Weight=100\n");
    Type(*Form1, Form1->SpinEdit1, "99999");  // the slider moves, so the field is rewritten
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11442");
    EXPECT_EQ(Form1->Gauge1.PercentText(), "100%");
    EXPECT_EQ(Form1->Label5.Caption(), "11442 lbs = 5189 kg");

    // With the slider already at its maximum, a pasted value stands until the focus leaves.
    Do([] { Form1->SpinEdit1.UserEdited("20000"); });
    EXPECT_EQ(Form1->SpinEdit1.Text(), "20000");
    EXPECT_EQ(Form1->Label5.Caption(), "20000 lbs = 9070 kg");
    dialogs.answers = {Answer::Yes};
    Do([] { Form1->Save1Click(); });  // Ctrl+S leaves the focus where it is
    EXPECT_EQ(ProfileFile(".\\Lastora.cfg").ReadInteger("settings", "Cargo_Weight", -1), 20000);
    dialogs.answers = {Answer::Yes};
    Press(*Form1, Form1->Button1);  // the button takes the focus: clamped first
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11442");
    EXPECT_EQ(ProfileFile(".\\Lastora.cfg").ReadInteger("settings", "Cargo_Weight", -1), 11442);

    // The window itself taking the focus (the field's group hidden) clamps as leaving the field does.
    Form1->FocusControl(Form1->SpinEdit1);
    Do([] { Form1->SpinEdit1.UserEdited("20000"); });
    Do([] { Form1->FocusSelf(); });
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11442");
    EXPECT_EQ(Form1->ActiveControl(), nullptr);
}

TEST_F(MainFormTest, DeletedTextAndKeys) {
    StartWith("[WEIGHT_AND_BALANCE]\n", "[settings]\nCargo_Weight=100\n");
    Do([] { Form1->SpinEdit1.UserEdited(""); });  // the slider moves to 0 and writes it back
    EXPECT_EQ(Form1->SpinEdit1.Text(), "0");
    Do([] { Form1->SpinEdit1.UserEdited(""); });  // slider already at 0: stays empty
    EXPECT_EQ(Form1->SpinEdit1.Text(), "");
    EXPECT_EQ(Form1->Label5.Caption(), "0 lbs = 0 kg");
    Type(*Form1, Form1->SpinEdit1, "\r");  // refused by the typing rule
    EXPECT_EQ(Form1->SpinEdit1.Text(), "");
    Type(*Form1, Form1->SpinEdit1, "05");
    EXPECT_EQ(Form1->SpinEdit1.Text(), "5");
    Form1->SpinEdit1.SetValue(11440);
    for (int i = 0; i < 4; ++i) Do([] { Form1->SpinEdit1.StepUp(); });
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11442");
    EXPECT_EQ(Form1->ScrollBar1.Position(), 11442);
}

TEST_F(MainFormTest, PresetsFollowTheCapacity) {
    StartWith("[WEIGHT_AND_BALANCE]\nCargo_Capacity=11443\n");
    const std::pair<size_t, const char*> picks[] = {{2, "5721"}, {1, "11443"}, {3, "0"}};
    for (auto [item, text] : picks) {
        Do([item = item] { Form1->ComboBox1.PickItem(item); });
        EXPECT_EQ(Form1->SpinEdit1.Text(), text);
        EXPECT_EQ(Form1->ComboBox1.Text(), Form1->ComboBox1.Items[item]);
    }
    for (int i = 0; i < 200; ++i) {
        Form1->ComboBox1.SetText("");
        Do([] { Form1->ComboBox1.PickItem(0); });
        EXPECT_LT(Form1->SpinEdit1.Value(), 11443);
        EXPECT_GE(Form1->SpinEdit1.Value(), 0);
    }
    // Typed in any case, the completion is the item itself, which applies.
    Form1->SpinEdit1.SetValue(42);
    Form1->ComboBox1.UserEdited("");
    for (char c : std::string("half load")) Do([&] { Form1->ComboBox1.TypeChar(c); });
    EXPECT_EQ(Form1->ComboBox1.Text(), "Half Load");
    EXPECT_EQ(Form1->SpinEdit1.Text(), "5721");
    Form1->ComboBox1.UserEdited("");
    Do([] { Form1->ComboBox1.TypeChar('f'); });  // completes to "Full Load" at once
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11443");
}

TEST_F(MainFormTest, RandomLoadAtTinyCapacitiesIsZero) {
    for (const char* capacity : {"0", "1"}) {
        StartWith(std::string("[WEIGHT_AND_BALANCE]\nCargo_Capacity=") + capacity + "\n",
                  "[settings]\nCargo_Weight=7\n");
        for (int i = 0; i < 20; ++i) {
            Form1->ComboBox1.SetText("");
            Do([] { Form1->ComboBox1.PickItem(0); });
            EXPECT_EQ(Form1->SpinEdit1.Text(), "0") << capacity;
        }
        Form1->Hide();
    }
}

TEST_F(MainFormTest, LoadOptionsMenuSwitchesGroupsAndTakesTheFocusAlong) {
    StartWith("[WEIGHT_AND_BALANCE]\n");
    Form1->FocusControl(Form1->SpinEdit1);
    Do([] { Form1->LoadCargo1Click(); });  // the group already shown: nothing
    EXPECT_TRUE(Form1->GroupBox1.Visible());
    EXPECT_EQ(Form1->ActiveControl(), &Form1->SpinEdit1);
    Do([] { Form1->LoadFuel1Click(); });
    EXPECT_TRUE(Form1->GroupBox2.Visible());
    EXPECT_FALSE(Form1->GroupBox1.Visible());
    EXPECT_TRUE(Form1->RadioButton2.Checked());
    EXPECT_EQ(Form1->ActiveControl(), &Form1->SpinEdit2);
    EXPECT_FALSE(LoadPlan.Modified);

    // A focus outside the groups stays where it is.
    Form1->FocusControl(Form1->RadioButton2);
    Do([] { Form1->LoadCargo1Click(); });
    EXPECT_TRUE(Form1->GroupBox1.Visible());
    EXPECT_EQ(Form1->ActiveControl(), &Form1->RadioButton2);
}

// A negative load is never saved: the field puts 0 in its place, also where
// its limits (a capacity of 0, or a slider already at 0) clamp nothing.
TEST_F(MainFormTest, NegativeWeightBecomesZero) {
    StartWith("[WEIGHT_AND_BALANCE]\nFuel_Capacity=0\n", "[settings]\nCargo_Weight=0\nFuel_Weight=0\n");
    for (TSpinEdit* field : {&Form1->SpinEdit1, &Form1->SpinEdit2}) {
        SCOPED_TRACE(field->Name);
        Form1->FocusControl(*field);
        Do([&] { field->UserEdited("-250"); });
        EXPECT_EQ(field->Text(), "0");
        Do([&] { field->UserEdited("-"); });  // not yet a number: kept while typed
        EXPECT_EQ(field->Text(), "-");
    }
    EXPECT_EQ(Form1->Label6.Caption(), "0 lbs = 0 kg");
    Do([] { Form1->SpinEdit2.UserEdited("-250"); });
    dialogs.answers = {Answer::Yes};
    Do([] { Form1->Save1Click(); });
    EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadString("FUEL", "LEFTMAIN"), "0.000000,-16.666667,0.000000,0,0.000000");
    EXPECT_EQ(ProfileFile(".\\Lastora.cfg").ReadInteger("settings", "Fuel_Weight", -1), 0);
}

TEST_F(MainFormTest, ClosingWithUnsavedChanges) {
    for (Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
        StartWith("[WEIGHT_AND_BALANCE]\n");
        Application.Terminated = false;
        Do([] { Form1->SpinEdit1.SetValue(4000); });
        dialogs.answers = {answer};
        Do([] { Form1->Close(); });
        EXPECT_TRUE(Application.Terminated);
        EXPECT_EQ(std::filesystem::exists(Folder() / "Lastora.cfg"), answer == Answer::Yes);
    }
}

TEST_F(MainFormTest, FailedSaveWhileClosingKeepsWindowAndAsksAgain) {
    StartWith("[WEIGHT_AND_BALANCE]\n");
    Do([] { Form1->SpinEdit1.SetValue(4000); });
    std::filesystem::permissions(Folder() / "Aircraft.cfg", std::filesystem::perms::owner_read);
    dialogs.answers = {Answer::Yes};
    Do([] { Form1->Close(); });
    EXPECT_EQ(dialogs.shown.back().rfind("error: Unable to write to .\\Aircraft.cfg.\n", 0), 0u);
    EXPECT_TRUE(Form1->Visible());
    EXPECT_FALSE(Application.Terminated);
    dialogs.answers = {Answer::No};
    Do([] { Form1->Close(); });
    EXPECT_EQ(dialogs.shown.back(), "confirm: Update aircraft configuration file?");
    EXPECT_TRUE(Application.Terminated);
}

// A file the planner will not read is said once, at the start; no save of
// the main window, the weight settings or the closing writes either file.
TEST_F(MainFormTest, TooLargeAircraftFileIsSaidAtStartAndNothingIsSavedOverIt) {
    std::string huge = "[WEIGHT_AND_BALANCE]\r\nCargo_Capacity=500\r\n";
    huge.resize(static_cast<size_t>(ProfileFile::kMaxBytes) + 1024, ';');
    StartWith(huge);
    const std::string said =
        "error: Unable to read .\\Aircraft.cfg.\nThe file is too large for the planner: it reads and writes files "
        "of up to 16 MB.\nThe planner shows its own figures and saves nothing into Aircraft.cfg or Lastora.cfg.";
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{said});
    EXPECT_EQ(Form1->SpinEdit1.MaxValue(), 11442);  // the file's 500 was never read
    EXPECT_TRUE(Form1->Visible());

    Do([] { Form1->SpinEdit1.SetValue(4000); });
    Do([] { Form1->Save1Click(); });
    modal.script = [&](TForm& form) {
        ASSERT_EQ(&form, Form5);
        Press(*Form5, Form5->Button1);
    };
    Do([] { Form1->WeightSettings1Click(); });
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{said, said, said}));  // asked nothing
    Do([] { Form1->Close(); });
    EXPECT_TRUE(Application.Terminated);
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_TRUE(Aircraft() == huge);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Lastora.cfg"));
}

TEST_F(MainFormTest, ReopenDropsUnsavedChanges) {
    StartWith("[WEIGHT_AND_BALANCE]\nCargo_Capacity=5000\n", "[settings]\nCargo_Weight=300\n");
    Do([] { Form1->SpinEdit1.SetValue(4000); });
    dialogs.answers = {Answer::No};
    Do([] { Form1->Reload1Click(); });
    EXPECT_EQ(Form1->SpinEdit1.Text(), "4000");
    std::filesystem::remove(Folder() / "Aircraft.cfg");
    dialogs.answers = {Answer::Yes};
    Do([] { Form1->Reload1Click(); });
    EXPECT_EQ(Form1->SpinEdit1.Text(), "300");
    EXPECT_EQ(Form1->SpinEdit1.MaxValue(), 11442);
    EXPECT_EQ(Form1->ScrollBar2.Max(), 18250);
    EXPECT_FALSE(LoadPlan.Modified);
    EXPECT_EQ(dialogs.shown.size(), 2u);  // no message about the missing file
}

TEST_F(MainFormTest, ReloadSignalRunsOncePerRealChange) {
    StartWith("[WEIGHT_AND_BALANCE]\nCargo_Capacity=5000\n");
    SetAircraft("[WEIGHT_AND_BALANCE]\nCargo_Capacity=6000\n");
    Do([] { Form1->Edit2.SetText("load"); });
    EXPECT_EQ(Form1->Edit2.Text(), "-");
    EXPECT_EQ(Form1->Gauge1.MaxValue(), 6000);
    EXPECT_EQ(Form5->SpinEdit4.Text(), "6000");
    Do([] { Form1->Edit2.SetText("other"); });
    EXPECT_EQ(Form1->Edit2.Text(), "other");
}

TEST_F(MainFormTest, SplashDelayBeyondAMinuteShowsForAMinute) {
    const struct {
        const char* delay;
        uint32_t shown;
    } cases[] = {{"500", 500}, {"60000", 60000}, {"60001", 60000}, {"2147483647", 60000}};
    for (const auto& c : cases) {
        StartWith("[WEIGHT_AND_BALANCE]\n", std::string("[tool_settings]\nstart_screen_delay=") + c.delay + "\n");
        EXPECT_EQ(modal.shownForms.back(), "Form2") << c.delay;
        EXPECT_EQ(Form2->Timer1.Interval(), c.shown) << c.delay;
        EXPECT_TRUE(Form1->Visible()) << c.delay;
        Form1->Hide();
    }
}

TEST_F(MainFormTest, SplashDelayOfZeroOrBelowDoesNotHoldTheStart) {
    for (const char* delay : {"0", "-1"}) {
        StartWith("[WEIGHT_AND_BALANCE]\n", std::string("[tool_settings]\nstart_screen_delay=") + delay + "\n");
        EXPECT_TRUE(Form1->Visible()) << delay;
        EXPECT_FALSE(Form2->Visible()) << delay;
        EXPECT_FALSE(Form2->Timer1.Enabled()) << delay;
        Form1->Hide();
    }
}

}  // namespace
