#include "StartScreen.h"

#include <cstdint>

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Form2", {0, 0, 462, 321}, "Lastora") {
    Border = BorderStyle::None;
    UserCanClose = false;  // it takes no input until its time is up
    Image1.Alignment = Align::Client;
    Image1.Center = true;
    Image1.Cursor = CursorShape::Busy;
    Timer1.SetInterval(2000);
    AddControl(Image1, nullptr);
    AddControl(Timer1, nullptr);
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TForm2::FormShow() {
    // A delay of 0 would never fire and a negative one (read as unsigned)
    // would wait for weeks: neither may hold up the start, so they show nothing.
    if (Timer1.Interval() == 0 || Timer1.Interval() > static_cast<uint32_t>(INT32_MAX)) {
        Close();
        return;
    }
    // A mended fault: a hand-edited delay of days (2147483647 is 24.8 of
    // them) held the start with no way on but ending the program; a minute
    // is already far more than a picture needs.
    if (Timer1.Interval() > kLongestDelayMs) Timer1.SetInterval(kLongestDelayMs);
    Timer1.SetEnabled(true);
}

void TForm2::FormClose() {
    Timer1.SetEnabled(false);
}

void TForm2::Timer1Timer() {
    Close();
}
