#pragma once
#include "controls/Containers.h"
#include "Form.h"
#include "controls/Timer.h"

// The splash screen: a borderless picture shown while the planner starts,
// closed by its timer.
class TForm2 : public TForm {
public:
    TForm2();

    // The splash picture.
    TImage Image1{"Image1", {0, 0, 462, 321}, "splash"};
    // Closes the splash after the delay read from Lastora.cfg.
    TTimer Timer1{"Timer1"};
    // The longest the picture shows, whatever Lastora.cfg says.
    static constexpr uint32_t kLongestDelayMs = 60000;

    void FormShow() override;
    void FormClose() override;
    void Timer1Timer();
};
extern TForm2* Form2;
