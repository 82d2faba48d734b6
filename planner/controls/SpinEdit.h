#pragma once
#include <cstdint>
#include <string>

#include "Control.h"

// A one-line field with up and down buttons holding a signed 32-bit number.
// Its value is its text by the number rule, or the lower limit when the text
// is not a number; reading the value never clamps. With differing limits,
// values set by the program or by stepping are clamped, typed ones only when
// the focus leaves. Equal limits clamp nothing. A change is reported only
// when the text really changes.
class TSpinEdit : public TControl {
public:
    using TControl::TControl;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);

    int32_t Value() const;
    void SetValue(int32_t value);  // clamped, written as plain decimal

    int32_t MinValue() const { return min_; }
    int32_t MaxValue() const { return max_; }
    // Plain assignments: no event, no re-check of the text held.
    void SetMinValue(int32_t value) { min_ = value; }
    void SetMaxValue(int32_t value) { max_ = value; }

    // Characters the user may type or paste; 0 means no limit. The program's
    // own writes and stepping are not limited.
    int MaxLength = 0;

    int32_t CheckValue(int32_t value) const;

    // User input.
    static bool IsValidChar(char c);  // the typing filter; refused keys beep
    static char DecimalSeparator;     // the locale's, set by the window system
    void StepUp();
    void StepDown();
    void FocusLost() override;  // clamps a typed value out of range
    void UserEdited(const std::string& text) { SetText(text); }

    Event OnChange;

private:
    std::string text_ = "0";
    int32_t min_ = 0;
    int32_t max_ = 0;
};
