#include "About.h"

#include "core/Shell.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("Form3", {0, 0, 339, 184}, "About LASTORA:") {
    Border = BorderStyle::Dialog;
    Label1.Style = FontStyle::Bold;
    Label1.FontName = "Serpentine";
    Label1.FontHeight = 24;
    Label6.IsLink = true;
    Label6.Cursor = CursorShape::HandPoint;
    Label6.SetCaption(HomePageAddress);
    Button1.TabOrder = 0;
    for (TControl* control : std::initializer_list<TControl*>{&Image1, &Image2, &Label1, &Label2, &Label3, &Label4,
                                                              &Label5, &Label7, &Label6, &Bevel1, &Button1})
        AddControl(*control, nullptr);
    Button1.OnClick = [this] { Button1Click(); };
    Label6.OnClick = [this] { Label6Click(); };
}

void TForm3::Button1Click() {
    Close();
}
void TForm3::Label6Click() {
    OpenHomePage();
}
