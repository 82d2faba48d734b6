/*
 * Holds the number as text: SetValue and stepping clamp and write through SetText, which alone
 * reports changes, while Value parses the text afresh.
 */
#include "SpinEdit.h"

#include "core/NumberRule.h"

void TSpinEdit::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    Mirror();
    Fire(OnChange);
}

int32_t TSpinEdit::Value() const {
    return ParseInteger(text_).value_or(min_);
}

int32_t TSpinEdit::CheckValue(int32_t value) const {
    if (max_ == min_) return value;
    if (value < min_) return min_;
    if (value > max_) return max_;
    return value;
}

void TSpinEdit::SetValue(int32_t value) {
    SetText(std::to_string(CheckValue(value)));
}

char TSpinEdit::DecimalSeparator = '.';

// Stepping stops at the ends of the 32-bit range instead of wrapping round.
void TSpinEdit::StepUp() {
    int32_t value = Value();
    SetValue(value == INT32_MAX ? value : value + 1);
}

void TSpinEdit::StepDown() {
    int32_t value = Value();
    SetValue(value == INT32_MIN ? value : value - 1);
}

bool TSpinEdit::IsValidChar(char c) {
    // Enter is itself below 32 and would otherwise pass with the control characters, such as
    // backspace, let through below.
    if (c == '\r') return false;
    return c == DecimalSeparator || c == '+' || c == '-' || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) < 32;
}

void TSpinEdit::FocusLost() {
    int32_t value = Value();
    // With limits in order, text that is not a number reads as the lower limit, passes this check
    // and stays as typed.
    if (CheckValue(value) != value) SetValue(value);
}
