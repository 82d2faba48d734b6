#pragma once
#include "controls/Containers.h"
#include "Form.h"
#include "controls/SpinEdit.h"
#include "controls/TextControls.h"

// The weight settings dialog: empty weight, maximum takeoff weight and the
// cargo and fuel capacities, checked against each other and written into the
// aircraft file.
class TForm5 : public TForm {
public:
    TForm5();

    // Top rule.
    TBevel Bevel3{"Bevel3", {8, 8, 313, 2}, BevelShape::TopLine};
    // Caption of the empty weight field.
    TLabel Label3{"Label3", {16, 24, 0, 0}, "Aircraft Empty Weight:"};
    // The empty weight field (empty_weight).
    TSpinEdit SpinEdit1{"SpinEdit1", {144, 16, 81, 22}};
    // The empty weight in kilograms.
    TLabel Label6{"Label6", {232, 24, 0, 0}, "lbs"};
    // Caption of the takeoff weight field.
    TLabel Label1{"Label1", {16, 56, 0, 0}, "Maximum Takeoff Weight:"};
    // The maximum takeoff weight field (max_gross_weight).
    TSpinEdit SpinEdit2{"SpinEdit2", {144, 48, 81, 22}};
    // The takeoff weight in kilograms.
    TLabel Label7{"Label7", {232, 56, 0, 0}, "lbs"};
    // Rule between the aircraft's weights and the capacities.
    TBevel Bevel2{"Bevel2", {8, 80, 313, 2}, BevelShape::TopLine};
    // Caption of the cargo capacity field.
    TLabel Label5{"Label5", {16, 96, 0, 0}, "Maximum Cargo Weight:"};
    // The cargo capacity field (Cargo_Capacity).
    TSpinEdit SpinEdit4{"SpinEdit4", {144, 88, 81, 22}};
    // The cargo capacity in kilograms.
    TLabel Label9{"Label9", {232, 96, 0, 0}, "lbs"};
    // Caption of the fuel capacity field.
    TLabel Label4{"Label4", {16, 128, 0, 0}, "Maximum Fuel Weight:"};
    // The fuel capacity field (Fuel_Capacity).
    TSpinEdit SpinEdit5{"SpinEdit5", {144, 120, 81, 22}};
    // The fuel capacity in kilograms.
    TLabel Label10{"Label10", {232, 128, 0, 0}, "lbs"};
    // Rule above the buttons.
    TBevel Bevel1{"Bevel1", {8, 152, 313, 2}, BevelShape::TopLine};
    // "Standart": fills in the standard figures.
    TButton Button3{"Button3", {8, 168, 89, 25}, "Standart"};
    // Cancel: closes without writing.
    TButton Button2{"Button2", {120, 168, 89, 25}, "Cancel"};
    // OK: checks, asks, writes and reloads.
    TButton Button1{"Button1", {232, 168, 91, 25}, "OK"};

    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit4Change();
    void SpinEdit5Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
};
extern TForm5* Form5;

// "lbs = <kilograms> kg"
std::string UnitLabel(int32_t pounds);
