#include "PlannerHarness.h"
#include "core/ProfileFile.h"

namespace {

class WeightSTest : public PlannerTest {
protected:
    void SetUp() override {
        PlannerTest::SetUp();
        SetAircraft("[WEIGHT_AND_BALANCE]\nempty_weight=43308\nmax_gross_weight=73000\n");
        SetSettings("[settings]\nCargo_Weight=300\n");
        Start();
    }

    // Opens the dialog, fills the four fields and presses OK.
    void Confirm(int32_t empty, int32_t takeoff, int32_t cargo, int32_t fuel) {
        modal.script = [=](TForm&) {
            Form5->SpinEdit1.SetValue(empty);
            Form5->SpinEdit2.SetValue(takeoff);
            Form5->SpinEdit4.SetValue(cargo);
            Form5->SpinEdit5.SetValue(fuel);
            Press(*Form5, Form5->Button1);
        };
        Do([] { Form1->WeightSettings1Click(); });
    }
};

TEST_F(WeightSTest, StandardValuesAndKilogramLabels) {
    Form5->SpinEdit1.SetValue(1);
    Form5->Button3.Click();
    EXPECT_EQ(Form5->Label6.Caption(), "lbs = 19640 kg");
    EXPECT_EQ(Form5->Label7.Caption(), "lbs = 33106 kg");
    EXPECT_EQ(Form5->Label9.Caption(), "lbs = 5189 kg");
    EXPECT_EQ(Form5->Label10.Caption(), "lbs = 8276 kg");
    Form5->SpinEdit5.UserEdited("abc");
    EXPECT_EQ(Form5->Label10.Caption(), "lbs = 0 kg");
}

TEST_F(WeightSTest, TotalAboveTakeoffWeightIsRefused) {
    const std::string before = Aircraft();
    Confirm(43308, 73000, 11442, 18251);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(dialogs.shown.back(),
              "message: The total weight exceeds the max. permissible takeoff weight! Please correct it!");
    EXPECT_EQ(Aircraft(), before);
}

TEST_F(WeightSTest, ConfirmedLimitsAreWrittenAndReloaded) {
    Do([] { Form1->SpinEdit1.SetValue(999); });
    dialogs.answers = {Answer::Yes};
    Confirm(40000, 70000, 10000, 20000);  // exactly the takeoff weight passes
    ProfileFile aircraft(".\\Aircraft.cfg");
    EXPECT_EQ(aircraft.ReadString("WEIGHT_AND_BALANCE", "Cargo_Capacity"), "10000");
    EXPECT_EQ(aircraft.ReadString("WEIGHT_AND_BALANCE", "empty_weight"), "40000");
    EXPECT_EQ(Form1->SpinEdit1.MaxValue(), 10000);
    EXPECT_EQ(Form1->Gauge2.MaxValue(), 20000);
    EXPECT_EQ(Form1->SpinEdit1.Text(), "300");  // the saved weight, not the unsaved 999
    EXPECT_EQ(Form1->Edit2.Text(), "-");
    EXPECT_FALSE(LoadPlan.Modified);
    EXPECT_FALSE(Form5->Visible());
    EXPECT_EQ(ReadFile(Folder() / "Aircraft.cfg.before-lastora"),
              "[WEIGHT_AND_BALANCE]\nempty_weight=43308\nmax_gross_weight=73000\n");
}

TEST_F(WeightSTest, NegativeCapacityIsWrittenThenReloadFails) {
    dialogs.answers = {Answer::Yes};
    Confirm(100, 1000, -1, 0);
    EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadString("WEIGHT_AND_BALANCE", "Cargo_Capacity"), "-1");
    EXPECT_EQ(dialogs.shown.back(), "error: Value must be between 1 and 2147483647.");
}

// The write error shows over the dialog, after the reload; the dialog goes
// when the box is dismissed.
TEST_F(WeightSTest, WriteErrorShowsOverTheDialogThenItCloses) {
    std::filesystem::permissions(Folder() / "Aircraft.cfg", std::filesystem::perms::owner_read);
    bool dialogShownUnderError = false;
    std::string reloadedUnderError;
    dialogs.onError = [&] {
        dialogShownUnderError = Form5->Visible();
        reloadedUnderError = Form1->Edit2.Text();
    };
    dialogs.answers = {Answer::Yes};
    Confirm(40000, 70000, 10000, 20000);
    EXPECT_EQ(dialogs.shown.back().rfind("error: Unable to write to .\\Aircraft.cfg.\n", 0), 0u);
    EXPECT_TRUE(dialogShownUnderError);
    EXPECT_EQ(reloadedUnderError, "-");
    EXPECT_FALSE(Form5->Visible());
    EXPECT_EQ(Form5->SpinEdit1.Text(), "43308");  // the reload showed what the file holds
}

TEST_F(WeightSTest, CancelKeepsDialogOpenAndNoClosesIt) {
    const std::string before = Aircraft();
    dialogs.answers = {Answer::Cancel, Answer::No};
    bool openAfterCancel = false, openAfterNo = true;
    modal.script = [&](TForm&) {
        Form5->SpinEdit1.SetValue(1);
        Press(*Form5, Form5->Button1);
        openAfterCancel = Form5->Visible();
        Press(*Form5, Form5->Button1);
        openAfterNo = Form5->Visible();
    };
    Do([] { Form1->WeightSettings1Click(); });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_FALSE(openAfterNo);
    EXPECT_EQ(Aircraft(), before);
    EXPECT_EQ(Form5->SpinEdit1.Text(), "1");  // the edited values stay for the next opening
}

}  // namespace
