#include "WeightS.h"

#include <exception>

#include "core/Dialogs.h"
#include "LoadPlan.h"
#include "MainForm.h"
#include "core/NumberRule.h"
#include "core/ProfileFile.h"

TForm5* Form5 = nullptr;

std::string UnitLabel(int32_t pounds) {
    return "lbs = " + std::to_string(PoundsToKg(pounds)) + " kg";
}

TForm5::TForm5() : TForm("Form5", {0, 0, 331, 200}, "LASTORA weight settings:") {
    Border = BorderStyle::Dialog;
    SpinEdit1.MaxLength = SpinEdit4.MaxLength = SpinEdit5.MaxLength = 5;
    // Names for assistive tools, which would not find the labels.
    SpinEdit1.AccessibleName = "Aircraft Empty Weight in lbs";
    SpinEdit2.AccessibleName = "Maximum Takeoff Weight in lbs";
    SpinEdit4.AccessibleName = "Maximum Cargo Weight in lbs";
    SpinEdit5.AccessibleName = "Maximum Fuel Weight in lbs";
    SpinEdit1.TabOrder = 0;
    SpinEdit2.TabOrder = 1;
    SpinEdit4.TabOrder = 2;
    SpinEdit5.TabOrder = 3;
    Button1.TabOrder = 4;
    Button2.TabOrder = 5;
    Button3.TabOrder = 6;
    for (TControl* control : std::initializer_list<TControl*>{
             &Bevel3, &Label3, &SpinEdit1, &Label6, &Label1, &SpinEdit2, &Label7, &Bevel2, &Label5, &SpinEdit4, &Label9,
             &Label4, &SpinEdit5, &Label10, &Bevel1, &Button3, &Button2, &Button1})
        AddControl(*control, nullptr);
    SpinEdit1.OnChange = [this] { SpinEdit1Change(); };
    SpinEdit2.OnChange = [this] { SpinEdit2Change(); };
    SpinEdit4.OnChange = [this] { SpinEdit4Change(); };
    SpinEdit5.OnChange = [this] { SpinEdit5Change(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
}

void TForm5::SpinEdit1Change() {
    Label6.SetCaption(UnitLabel(SpinEdit1.Value()));
}
void TForm5::SpinEdit2Change() {
    Label7.SetCaption(UnitLabel(SpinEdit2.Value()));
}
void TForm5::SpinEdit4Change() {
    Label9.SetCaption(UnitLabel(SpinEdit4.Value()));
}
void TForm5::SpinEdit5Change() {
    Label10.SetCaption(UnitLabel(SpinEdit5.Value()));
}

void TForm5::Button3Click() {
    SpinEdit1.SetValue(43308);
    SpinEdit2.SetValue(73000);
    SpinEdit4.SetValue(11442);
    SpinEdit5.SetValue(18250);
}

void TForm5::Button2Click() {
    Close();
}

void TForm5::Button1Click() {
    const int64_t total = int64_t{SpinEdit1.Value()} + SpinEdit4.Value() + SpinEdit5.Value();
    if (SpinEdit2.Value() < total) {
        Dialogs().Beep();
        Dialogs().ShowMessage("The total weight exceeds the max. permissible takeoff weight! Please correct it!");
        return;
    }
    RefuseToSaveOverUnreadableAircraftFile();
    Answer answer = Dialogs().Confirm("Update aircraft configuration file?");
    if (answer == Answer::Cancel) return;
    if (answer == Answer::No) {
        Close();
        return;
    }
    // Whatever the writes do, the file is released, the main window reloads
    // what the file now holds, and only then does a write error show, with
    // the dialog still open behind its box; the dialog closes once the box is
    // dismissed. An error in the reload itself ends the action with the dialog
    // open (it replaces a write error).
    std::exception_ptr writeError;
    try {
        ProfileFile aircraft(AircraftFile, ProfileFile::KeepOriginal);
        // The four limits go into the file in one change: never two of four.
        aircraft.Write({{"WEIGHT_AND_BALANCE", "empty_weight", std::to_string(SpinEdit1.Value())},
                        {"WEIGHT_AND_BALANCE", "max_gross_weight", std::to_string(SpinEdit2.Value())},
                        {"WEIGHT_AND_BALANCE", "Cargo_Capacity", std::to_string(SpinEdit4.Value())},
                        {"WEIGHT_AND_BALANCE", "Fuel_Capacity", std::to_string(SpinEdit5.Value())}});
    } catch (...) {
        writeError = std::current_exception();
    }
    Form1->Edit2.SetText("load");
    if (writeError) RunAction([&] { std::rethrow_exception(writeError); });
    ReportJournals();
    Close();
}
