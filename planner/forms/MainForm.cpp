#include "MainForm.h"

#include "About.h"
#include "core/Dialogs.h"
#include "core/FileSystem.h"
#include "LoadPlan.h"
#include "core/NumberRule.h"
#include "core/ProfileFile.h"
#include "core/Random.h"
#include "core/Shell.h"
#include "StartScreen.h"
#include "WeightS.h"

TForm1* Form1 = nullptr;

namespace {

// What a preset does to a weight field; other texts do nothing.
void ApplyPreset(const std::string& text, int32_t capacity, TSpinEdit& field) {
    if (text == "Random Load ...")
        field.SetValue(RandomInt(capacity));
    else if (text == "Full Load")
        field.SetValue(capacity);
    else if (text == "Half Load")
        field.SetValue(capacity / 2);
    else if (text == "Empty Load")
        field.SetValue(0);
}

// A weight field's change: bar, slider (which may rewrite the field), summary.
// A load below 0 is never a real one, and at a capacity of 0 nothing else
// would clamp it before a save: the field puts 0 in its place at once.
void WeightChanged(TSpinEdit& field, TGauge& gauge, TScrollBar& slider, TLabel& summary) {
    if (field.Value() < 0) {
        field.SetText("0");  // its change runs this again
        return;
    }
    gauge.SetProgress(field.Value());
    slider.SetPosition(field.Value());
    summary.SetCaption(WeightSummary(field.Value()));
    LoadPlan.Modified = true;
}

}  // namespace

std::string WeightSummary(int32_t pounds) {
    return std::to_string(pounds) + " lbs = " + std::to_string(PoundsToKg(pounds)) + " kg";
}

std::vector<std::string> TForm1::PresetItems() {
    return {"Random Load ...", "Full Load", "Half Load", "Empty Load"};
}

TForm1::TForm1() : TForm("Form1", {0, 0, 425, 425}, "LASTORA version1.0 [Orvanta]") {
    IsMainForm = true;
    Panel1.Alignment = Align::Top;
    Image3.Alignment = Align::Client;
    Image3.Center = true;
    Edit2.SetVisible(false);
    Panel3.Alignment = Align::Client;
    Panel3.BevelWidth = 5;
    GroupBox1.Alignment = Align::Client;
    GroupBox2.Alignment = Align::Client;
    GroupBox2.SetVisible(false);
    Image1.Transparent = true;
    Image2.Transparent = true;
    ScrollBar1.Alignment = Align::Bottom;
    ScrollBar2.Alignment = Align::Bottom;
    Panel2.Alignment = Align::Bottom;
    Label5.Style = Label6.Style = FontStyle::Bold;
    Label5.RedText = Label6.RedText = true;

    // Design values, in force until the plan is first applied.
    Gauge1.SetMaxValue(11442);
    Gauge1.SetProgress(11442);
    Gauge2.SetMaxValue(18264);
    Gauge2.SetProgress(18264);
    SpinEdit1.MaxLength = SpinEdit2.MaxLength = 5;
    SpinEdit1.SetMaxValue(11442);
    SpinEdit1.SetText("11442");
    SpinEdit2.SetMaxValue(18264);
    SpinEdit2.SetText("18264");
    ScrollBar1.SetParams(11442, 0, 11442);
    ScrollBar2.SetParams(18264, 0, 18264);
    RadioButton1.SetChecked(true);
    RadioButton1.Siblings = {&RadioButton2};
    RadioButton2.Siblings = {&RadioButton1};

    // Names for assistive tools: the labels are drawn, not windows, and
    // the same place shows the cargo's or the fuel's controls.
    SpinEdit1.AccessibleName = "Cargo weight in lbs";
    SpinEdit2.AccessibleName = "Fuel weight in lbs";
    ComboBox1.AccessibleName = "Cargo load presets";
    ComboBox2.AccessibleName = "Fuel load presets";
    ScrollBar1.AccessibleName = "Cargo weight";
    ScrollBar2.AccessibleName = "Fuel weight";
    ScrollBar1.ValueUnit = ScrollBar2.ValueUnit = "lbs";
    Gauge1.AccessibleName = "Cargo load in percent";
    Gauge2.AccessibleName = "Fuel load in percent";
    Label5.AccessibleName = "Cargo Weight";
    Label6.AccessibleName = "Fuel Weight";

    SpinEdit1.TabOrder = 0;
    ComboBox1.TabOrder = 1;
    ScrollBar1.TabOrder = 2;
    SpinEdit2.TabOrder = 0;
    ComboBox2.TabOrder = 1;
    ScrollBar2.TabOrder = 2;
    RadioButton1.TabOrder = 0;
    RadioButton2.TabOrder = 1;
    Button1.TabOrder = 2;

    AddControl(Panel1, nullptr);
    AddControl(Image3, &Panel1);
    AddControl(Edit2, &Panel1);
    AddControl(Panel3, nullptr);
    AddControl(GroupBox1, &Panel3);
    AddControl(Gauge1, &GroupBox1);
    AddControl(Label1, &GroupBox1);
    AddControl(Image1, &GroupBox1);
    AddControl(SpinEdit1, &GroupBox1);
    AddControl(ComboBox1, &GroupBox1);
    AddControl(ScrollBar1, &GroupBox1);
    AddControl(GroupBox2, &Panel3);
    AddControl(Gauge2, &GroupBox2);
    AddControl(Label2, &GroupBox2);
    AddControl(Image2, &GroupBox2);
    AddControl(SpinEdit2, &GroupBox2);
    AddControl(ComboBox2, &GroupBox2);
    AddControl(ScrollBar2, &GroupBox2);
    AddControl(Panel2, nullptr);
    AddControl(RadioButton1, &Panel2);
    AddControl(RadioButton2, &Panel2);
    AddControl(Bevel1, &Panel2);
    AddControl(Label3, &Panel2);
    AddControl(Label4, &Panel2);
    AddControl(Label5, &Panel2);
    AddControl(Label6, &Panel2);
    AddControl(Button1, &Panel2);

    Edit2.OnChange = [this] { Edit2Change(); };
    SpinEdit1.OnChange = [this] { SpinEdit1Change(); };
    SpinEdit2.OnChange = [this] { SpinEdit2Change(); };
    ScrollBar1.OnChange = [this] { ScrollBar1Change(); };
    ScrollBar2.OnChange = [this] { ScrollBar2Change(); };
    ComboBox1.OnChange = [this] { ComboBox1Change(); };
    ComboBox2.OnChange = [this] { ComboBox2Change(); };
    RadioButton1.OnClick = [this] { RadioButton1Click(); };
    RadioButton2.OnClick = [this] { RadioButton2Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    BuildMenu();
}

void TForm1::BuildMenu() {
    MainMenu1 = {
        {"File1",
         "&File",
         "",
         nullptr,
         {{"Reload1", "&Reopen", "Ctrl+R", [this] { Reload1Click(); }, {}},
          {"Save1", "&Save", "Ctrl+S", [this] { Save1Click(); }, {}},
          {"N1", "-", "", nullptr, {}},
          {"ExitBeenden1", "E&xit", "", [this] { ExitBeenden1Click(); }, {}}}},
        {"Edit1",
         "&Edit",
         "",
         nullptr,
         {{"WeightSettings1", "&Weight Settings", "", [this] { WeightSettings1Click(); }, {}}}},
        {"Loadoptions1",
         "&Load options",
         "",
         nullptr,
         {{"LoadCargo1", "Load &Cargo", "", [this] { LoadCargo1Click(); }, {}},
          {"LoadFuel1", "Load &Fuel", "", [this] { LoadFuel1Click(); }, {}}}},
        {"Help1",
         "&Help",
         "",
         nullptr,
         {{"Lastorahelp1", "&Lastora help", "F1", [this] { Lastorahelp1Click(); }, {}},
          {"N2", "-", "", nullptr, {}},
          {"HavrinHomePage1", "Havrin Home &Page", "", [this] { HavrinHomePage1Click(); }, {}},
          {"N3", "-", "", nullptr, {}},
          {"About1", "&About...", "", [this] { About1Click(); }, {}}}},
    };
}

void TForm1::FormShow() {
    LoadPlan.CargoCapacity = kDefaultCargoCapacity;
    LoadPlan.FuelCapacity = kDefaultFuelCapacity;
    LoadPlan.CargoWeight = kDefaultCargoWeight;
    LoadPlan.FuelWeight = kDefaultFuelCapacity;
    // Before the files are read: what an unfinished save left is put back,
    // or set aside where another program changed the file since.
    ProfileFile::SettleJournals();
    if (IsRegularFile(AircraftFile)) {
        ReadPlan();
        ApplyPlan();
        ReportJournals();
        ReportUnreadableAircraftFile();
    } else {
        ReportJournals();
        Dialogs().ShowMessage("Error: Cant find Aircraft.cfg file !!!");
        Close();
    }
    Form2->ShowModal();
    Randomize();
}

void TForm1::FormClose() {
    if (!LoadPlan.Modified) return;
    // The pilot was told at the start that nothing is saved over a file the
    // planner could not read: closing must not hang on it.
    if (!AircraftFileProblem().empty()) return;
    SavePlan();
}

void TForm1::ReportUnreadableAircraftFile() {
    const std::string problem = AircraftFileProblem();
    if (problem.empty()) return;
    // A journal that waits was told of just before. Asked only here, so that
    // a start that reads the file reads it no more often than before.
    if (ProfileFile(AircraftFile).JournalWaits()) return;
    Dialogs().ShowError(ErrorBoxText(UnreadableAircraftFileText(problem)));
}

void TForm1::Edit2Change() {
    if (Edit2.Text() != "load") return;
    ReadPlan();
    Edit2.SetText("-");
    ApplyPlan();
}

void TForm1::SpinEdit1Change() {
    WeightChanged(SpinEdit1, Gauge1, ScrollBar1, Label5);
}
void TForm1::SpinEdit2Change() {
    WeightChanged(SpinEdit2, Gauge2, ScrollBar2, Label6);
}
void TForm1::ScrollBar1Change() {
    SpinEdit1.SetValue(ScrollBar1.Position());
}
void TForm1::ScrollBar2Change() {
    SpinEdit2.SetValue(ScrollBar2.Position());
}
void TForm1::ComboBox1Change() {
    ApplyPreset(ComboBox1.Text(), LoadPlan.CargoCapacity, SpinEdit1);
}
void TForm1::ComboBox2Change() {
    ApplyPreset(ComboBox2.Text(), LoadPlan.FuelCapacity, SpinEdit2);
}

void TForm1::RadioButton1Click() {
    GroupBox1.SetVisible(true);
    GroupBox2.SetVisible(false);
}

void TForm1::RadioButton2Click() {
    GroupBox2.SetVisible(true);
    GroupBox1.SetVisible(false);
}

void TForm1::Button1Click() {
    SavePlan();
}
void TForm1::Save1Click() {
    SavePlan();
}

void TForm1::Reload1Click() {
    if (Dialogs().Confirm("Reload aircraft data?") != Answer::Yes) return;
    ReadPlan();
    ApplyPlan();
    ReportUnreadableAircraftFile();
}

void TForm1::ExitBeenden1Click() {
    Close();
}
void TForm1::WeightSettings1Click() {
    Form5->ShowModal();
}
// A switch from the menu takes the keyboard along: a focus in the group that
// is hidden goes to the weight field of the group shown.
void TForm1::LoadCargo1Click() {
    const bool focusHidden = Contains(GroupBox2, ActiveControl());
    RadioButton1.SetChecked(true);
    if (focusHidden && GroupBox1.Visible()) SetFocusTo(SpinEdit1);
}
void TForm1::LoadFuel1Click() {
    const bool focusHidden = Contains(GroupBox1, ActiveControl());
    RadioButton2.SetChecked(true);
    if (focusHidden && GroupBox2.Visible()) SetFocusTo(SpinEdit2);
}
void TForm1::Lastorahelp1Click() {
    OpenHelpPage();
}
void TForm1::HavrinHomePage1Click() {
    OpenHomePage();
}
void TForm1::About1Click() {
    Form3->ShowModal();
}
