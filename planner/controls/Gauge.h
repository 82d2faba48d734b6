#pragma once
#include <cstdint>
#include <string>

#include "Control.h"

enum class Color : uint32_t { Black = 0x000000, Navy = 0x800000, Silver = 0xC0C0C0, White = 0xFFFFFF, Red = 0x0000FF };

// A horizontal bar showing progress between 0 and a maximum, with the
// percentage as text. A maximum below the minimum 0 is refused.
class TGauge : public TControl {
public:
    using TControl::TControl;

    int32_t MinValue() const { return 0; }
    int32_t MaxValue() const { return max_; }
    int32_t Progress() const { return progress_; }
    void SetMaxValue(int32_t max);  // throws "Value must be between 1 and 2147483647"
    void SetProgress(int32_t progress);

    // Position * 100 / maximum, truncated; 0 when the maximum is 0.
    int32_t PercentDone() const;
    std::string PercentText() const { return std::to_string(PercentDone()) + "%"; }
    // Pixels of the bar within an inner width.
    int BarWidth(int innerWidth) const;

    Color ForeColor = Color::Navy;
    Color BackColor = Color::White;

private:
    int32_t max_ = 100;
    int32_t progress_ = 0;
};
