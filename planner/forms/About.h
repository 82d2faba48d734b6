#pragma once
#include "controls/Containers.h"
#include "Form.h"
#include "controls/TextControls.h"

// The about box: name, version, purpose and the link to the maker's home page.
class TForm3 : public TForm {
public:
    TForm3();

    // The emblem.
    TImage Image1{"Image1", {8, 16, 103, 84}, "emblem"};
    // The parcel icon over the emblem's corner.
    TImage Image2{"Image2", {96, 80, 32, 32}, "icon"};
    // The program's name, large.
    TLabel Label1{"Label1", {136, 8, 0, 0}, "Lastora"};
    // The version.
    TLabel Label2{"Label2", {136, 40, 0, 0}, "Version 1.0"};
    // What it is for.
    TLabel Label3{"Label3", {136, 56, 0, 0}, "Only for Orvanta!"};
    // The simulator it was made for.
    TLabel Label4{"Label4", {136, 72, 0, 0}, "Built and tested for MS FS 2002"};
    // The year and the maker.
    TLabel Label5{"Label5", {136, 88, 0, 0}, "(c) 2002 Havrin Simulations"};
    // The credit line.
    TLabel Label7{"Label7", {136, 104, 0, 0}, "Programming and design: the Havrin team"};
    // The home page link.
    TLabel Label6{"Label6", {136, 120, 0, 0}, ""};
    // The rule above OK.
    TBevel Bevel1{"Bevel1", {8, 136, 321, 9}, BevelShape::BottomLine};
    // OK: closes the box.
    TButton Button1{"Button1", {256, 152, 75, 25}, "OK"};

    void Button1Click();
    void Label6Click();
};
extern TForm3* Form3;
