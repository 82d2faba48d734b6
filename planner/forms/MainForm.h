#pragma once
#include <string>
#include <vector>

#include "controls/ComboBox.h"
#include "controls/Containers.h"
#include "Form.h"
#include "controls/Gauge.h"
#include "controls/Menu.h"
#include "controls/RadioButton.h"
#include "controls/ScrollBar.h"
#include "controls/SpinEdit.h"
#include "controls/TextControls.h"

// The main window: the cargo or the fuel choice by spin field, slider or
// preset, a bar and a pounds/kilograms summary for each, and the save.
class TForm1 : public TForm {
public:
    TForm1();

    // The top panel.
    TPanel Panel1{"Panel1", {0, 0, 0, 57}};
    // The banner.
    TImage Image3{"Image3", {0, 0, 415, 57}, "banner"};
    // The hidden reload signal ("load" reloads).
    TEdit Edit2{"Edit2", {376, 8, 33, 21}, "Edit2"};
    // The middle panel holding the two groups.
    TPanel Panel3{"Panel3", {0, 57, 0, 0}};
    // The cargo group.
    TGroupBox GroupBox1{"GroupBox1", {0, 0, 0, 0}, "Load Cargo:"};
    // The cargo bar, seen through the side view.
    TGauge Gauge1{"Gauge1", {72, 64, 225, 49}};
    // Caption of the cargo field.
    TLabel Label1{"Label1", {8, 160, 0, 0}, "Cargo weight in lbs:"};
    // The side view with the hold open.
    TImage Image1{"Image1", {16, 24, 369, 121}, "sideview"};
    // The cargo weight field.
    TSpinEdit SpinEdit1{"SpinEdit1", {112, 152, 81, 22}};
    // The cargo presets.
    TComboBox ComboBox1{"ComboBox1", {208, 152, 177, 21}, PresetItems(), "manual cargo load ..."};
    // The cargo slider.
    TScrollBar ScrollBar1{"ScrollBar1", {0, 0, 403, 17}};
    // The fuel group.
    TGroupBox GroupBox2{"GroupBox2", {0, 0, 0, 0}, "Load Fuel:"};
    // The fuel bar, seen through the wing.
    TGauge Gauge2{"Gauge2", {50, 56, 199, 57}};
    // Caption of the fuel field.
    TLabel Label2{"Label2", {16, 160, 0, 0}, "Fuel weight in lbs:"};
    // The top view of the wing.
    TImage Image2{"Image2", {16, 24, 367, 111}, "wingview"};
    // The fuel weight field.
    TSpinEdit SpinEdit2{"SpinEdit2", {112, 152, 81, 22}};
    // The fuel presets.
    TComboBox ComboBox2{"ComboBox2", {208, 152, 177, 21}, PresetItems(), "manuel fuel load ..."};
    // The fuel slider.
    TScrollBar ScrollBar2{"ScrollBar2", {0, 0, 403, 17}};
    // The bottom panel.
    TPanel Panel2{"Panel2", {0, 0, 0, 95}};
    // "Load Cargo...": shows the cargo group.
    TRadioButton RadioButton1{"RadioButton1", {16, 8, 97, 17}, "Load Cargo..."};
    // "Load Fuel...": shows the fuel group.
    TRadioButton RadioButton2{"RadioButton2", {16, 32, 97, 17}, "Load Fuel..."};
    // The line left of the summaries.
    TBevel Bevel1{"Bevel1", {121, 8, 48, 41}, BevelShape::LeftLine};
    // Caption of the cargo summary.
    TLabel Label3{"Label3", {136, 8, 0, 0}, "Cargo Weight:"};
    // Caption of the fuel summary.
    TLabel Label4{"Label4", {136, 32, 0, 0}, "Fuel Weight:"};
    // The cargo summary, pounds and kilograms.
    TLabel Label5{"Label5", {208, 8, 0, 0}, "11442 lbs = 5189 kg"};
    // The fuel summary, pounds and kilograms.
    TLabel Label6{"Label6", {208, 32, 0, 0}, "18264 lbs = 8282 kg"};
    // Update: saves both weights.
    TButton Button1{"Button1", {16, 56, 385, 25}, "Update aircraft configuration file with new settings..."};

    std::vector<TMenuItem> MainMenu1;

    // Event handlers, one per control event.
    void FormShow() override;
    void FormClose() override;
    void Edit2Change();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ComboBox1Change();
    void ComboBox2Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button1Click();
    void Reload1Click();
    void Save1Click();
    void ExitBeenden1Click();
    void WeightSettings1Click();
    void LoadCargo1Click();
    void LoadFuel1Click();
    void Lastorahelp1Click();
    void HavrinHomePage1Click();
    void About1Click();

    static std::vector<std::string> PresetItems();

private:
    void BuildMenu();
    // Says once, in the error box, that Aircraft.cfg could not be read.
    void ReportUnreadableAircraftFile();
};
extern TForm1* Form1;

// "<pounds> lbs = <kilograms> kg"
std::string WeightSummary(int32_t pounds);
