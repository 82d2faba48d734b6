#pragma once
#include <cstdint>

#include "Control.h"

// A horizontal slider. Its position is kept inside min..max; a change of
// position (by the program or the user) is reported only when it is real.
class TScrollBar : public TControl {
public:
    using TControl::TControl;

    int32_t Position() const { return position_; }
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    void SetPosition(int32_t position) { SetParams(position, min_, max_); }
    void SetMax(int32_t max) { SetParams(position_, min_, max); }
    void SetMin(int32_t min) { SetParams(position_, min, max_); }
    void SetParams(int32_t position, int32_t min, int32_t max);

    int32_t SmallChange = 1;
    int32_t LargeChange = 1;

    Event OnChange;

private:
    int32_t position_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 100;
};
