/*
 * Checks the range and clamps the position before storing anything, so a refused range leaves the
 * bar unchanged.
 */
#include "ScrollBar.h"

#include "core/PlannerError.h"

void TScrollBar::SetParams(int32_t position, int32_t min, int32_t max) {
    if (max < min) throw PlannerError("Scroll bar property out of range");
    if (position < min) position = min;
    if (position > max) position = max;
    bool moved = position != position_;
    bool rangeChanged = min != min_ || max != max_;
    min_ = min;
    max_ = max;
    position_ = position;
    if (moved || rangeChanged) Mirror();
    // Fired last, so that a handler reads the new range and position.
    if (moved) Fire(OnChange);
}
