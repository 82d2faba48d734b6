#include <sys/stat.h>

#include "PlannerHarness.h"
#include "core/ProfileFile.h"

namespace {

using LoadPlanTest = PlannerTest;

TEST_F(LoadPlanTest, ReadPlanTakesDefaultsWithoutSettingsFile) {
    SetAircraft("[WEIGHT_AND_BALANCE]\r\nFuel_Capacity=18250\r\n");
    ReadPlan();
    EXPECT_EQ(LoadPlan.CargoCapacity, 11442);
    EXPECT_EQ(LoadPlan.FuelCapacity, 18250);
    EXPECT_EQ(LoadPlan.CargoWeight, 0);
    EXPECT_EQ(LoadPlan.FuelWeight, 18250);
    EXPECT_EQ(Form2->Timer1.Interval(), 3000u);
    EXPECT_EQ(Form5->SpinEdit2.Text(), "73014");
    EXPECT_EQ(Form5->SpinEdit1.Text(), "43308");
    EXPECT_EQ(Form5->Label6.Caption(), "lbs = 19640 kg");
}

TEST_F(LoadPlanTest, ReadPlanFallsBackPerKeyOnBrokenValues) {
    SetAircraft(
        "[weight_and_balance]\n"
        "max_gross_weight = 73000.0\n"
        "Cargo_Capacity = 18264 ; cargo\n"
        "Fuel_Capacity =\n"
        "empty_weight = 0x2CB2\n");
    SetSettings("[tool_settings]\nstart_screen_delay=500\n[settings]\nCargo_Weight=$10\nFuel_Weight=-0x10\n");
    ReadPlan();
    EXPECT_EQ(Form5->SpinEdit2.Value(), 73014);
    EXPECT_EQ(LoadPlan.CargoCapacity, 11442);
    EXPECT_EQ(LoadPlan.FuelCapacity, 18250);
    EXPECT_EQ(Form5->SpinEdit1.Value(), 11442);
    EXPECT_EQ(Form2->Timer1.Interval(), 500u);
    EXPECT_EQ(LoadPlan.CargoWeight, 16);
    EXPECT_EQ(LoadPlan.FuelWeight, 18250);
}

TEST_F(LoadPlanTest, ApplyPlanClampsStoredWeightAndClearsModified) {
    SetAircraft("[WEIGHT_AND_BALANCE]\nCargo_Capacity=11442\n");
    SetSettings("[settings]\nCargo_Weight=18264\nFuel_Weight=9125\n");
    ReadPlan();
    ApplyPlan();
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11442");
    EXPECT_EQ(Form1->Label5.Caption(), "11442 lbs = 5189 kg");
    EXPECT_EQ(Form1->SpinEdit2.Text(), "9125");
    EXPECT_EQ(Form1->Gauge2.PercentDone(), 50);
    EXPECT_EQ(Form1->ScrollBar2.Position(), 9125);
    EXPECT_EQ(Form5->SpinEdit4.Text(), "11442");
    EXPECT_EQ(Form5->SpinEdit5.Text(), "18250");
    EXPECT_FALSE(LoadPlan.Modified);
    EXPECT_NE(Settings().find("Cargo_Weight=18264"), std::string::npos);
}

TEST_F(LoadPlanTest, ZeroCapacityClampsNothing) {
    SetAircraft("[WEIGHT_AND_BALANCE]\nCargo_Capacity=0\n");
    SetSettings("[settings]\nCargo_Weight=5000\n");
    ReadPlan();
    ApplyPlan();
    EXPECT_EQ(Form1->SpinEdit1.Text(), "5000");
    EXPECT_EQ(Form1->Label5.Caption(), "5000 lbs = 2267 kg");
    EXPECT_EQ(Form1->Gauge1.PercentDone(), 0);
    EXPECT_EQ(Form1->ScrollBar1.Position(), 0);
}

TEST_F(LoadPlanTest, NegativeCapacityStopsAtTheGauge) {
    SetAircraft("[WEIGHT_AND_BALANCE]\nFuel_Capacity=-1\n");
    SetSettings("[settings]\nCargo_Weight=100\nFuel_Weight=200\n");
    LoadPlan.Modified = true;
    ReadPlan();
    Do(ApplyPlan);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Value must be between 1 and 2147483647."});
    EXPECT_EQ(Form1->SpinEdit2.MaxValue(), -1);  // steps before the gauge happened
    EXPECT_EQ(Form1->Gauge1.MaxValue(), 11442);
    EXPECT_EQ(Form1->SpinEdit1.Text(), "11442");  // the weights keep what they showed
    EXPECT_EQ(Form1->SpinEdit2.Text(), "18264");
    EXPECT_EQ(Form5->SpinEdit5.Text(), "0");
    EXPECT_TRUE(LoadPlan.Modified);
}

TEST_F(LoadPlanTest, SavePlanSplitsFuelOverFourTanks) {
    const struct {
        const char* key;
        std::string position;
    } kTanks[] = {{"LEFTMAIN", "0.000000,-16.666667,0.000000,"},
                  {"LEFTAUX", "0.000000,-29.166667,0.000000,"},
                  {"RIGHTMAIN", "0.000000,16.666667,0.000000,"},
                  {"RIGHTAUX", "0.000000,29.166667,0.000000,"}};
    const struct {
        const char* fuel;
        const char* perTank;
    } cases[] = {
        {"18250", "760"}, {"23", "0"}, {"24", "1"}, {"47", "1"}};  // truncated; a negative weight never reaches a save
    SetAircraft("[WEIGHT_AND_BALANCE]\nFuel_Capacity=0\n");
    ReadPlan();
    ApplyPlan();
    for (auto c : cases) {
        Form1->SpinEdit2.UserEdited(c.fuel);
        dialogs.answers = {Answer::Yes};
        Do(SavePlan);
        ProfileFile aircraft(".\\Aircraft.cfg");
        for (const auto& tank : kTanks) {
            EXPECT_EQ(aircraft.ReadString("FUEL", tank.key), tank.position + c.perTank + ",0.000000") << tank.key;
        }
        EXPECT_EQ(ProfileFile(".\\Lastora.cfg").ReadString("settings", "Fuel_Weight"), c.fuel);
    }
}

TEST_F(LoadPlanTest, SavePlanWritesNothingUnlessAnsweredYes) {
    SetAircraft("[WEIGHT_AND_BALANCE]\n");
    ReadPlan();
    ApplyPlan();
    Form1->SpinEdit1.UserEdited("");
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs.answers = {answer};
        Do(SavePlan);
        EXPECT_TRUE(LoadPlan.Modified);
        EXPECT_FALSE(std::filesystem::exists(Folder() / "Lastora.cfg"));
        EXPECT_EQ(Aircraft(), "[WEIGHT_AND_BALANCE]\n");
        EXPECT_FALSE(std::filesystem::exists(Folder() / "Aircraft.cfg.before-lastora"));
    }
    dialogs.answers = {Answer::Yes};
    Do(SavePlan);
    EXPECT_FALSE(LoadPlan.Modified);
    // The aircraft file as it was before the planner's first write is kept;
    // the planner's own settings file needs no such copy.
    EXPECT_EQ(ReadFile(Folder() / "Aircraft.cfg.before-lastora"), "[WEIGHT_AND_BALANCE]\n");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "Lastora.cfg.before-lastora"));
    EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadString("WEIGHT_AND_BALANCE", "station_load.0"),
              "0,0.000000,0.000000,0.000000");  // an empty field saves 0
    EXPECT_EQ(Settings().find("start_screen_delay"), std::string::npos);
}

TEST_F(LoadPlanTest, FailedWriteKeepsModifiedAndTheFileUntouched) {
    const std::string original = "[WEIGHT_AND_BALANCE]\nCargo_Capacity=11442\n";
    SetAircraft(original);
    ReadPlan();
    ApplyPlan();
    Form1->SpinEdit1.SetValue(5000);
    chmod("Aircraft.cfg", 0444);
    dialogs.answers = {Answer::Yes};
    Do(SavePlan);
    EXPECT_EQ(dialogs.shown.back(),
              "error: Unable to write to .\\Aircraft.cfg.\nThe folder or the file may not be changed: clear the "
              "file's read-only mark, or start the planner from a folder you may change.");
    EXPECT_EQ(Aircraft(), original);
    EXPECT_EQ(ProfileFile(".\\Lastora.cfg").ReadInteger("settings", "Cargo_Weight", 0), 5000);
    EXPECT_TRUE(LoadPlan.Modified);
}

}  // namespace
