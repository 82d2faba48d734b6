/*
 * Keeps progress between 0 and the maximum and derives the percentage and bar width from it.
 */
#include "Gauge.h"

#include <climits>

#include "core/PlannerError.h"

void TGauge::SetMaxValue(int32_t max) {
    if (max == max_) return;
    if (max < MinValue())
        throw PlannerError("Value must be between " + std::to_string(MinValue() + 1) + " and " +
                           std::to_string(INT32_MAX));
    max_ = max;
    if (progress_ > max_) progress_ = max_;
    Mirror();
}

void TGauge::SetProgress(int32_t progress) {
    if (progress < MinValue()) progress = MinValue();
    if (progress > max_) progress = max_;
    if (progress == progress_) return;
    progress_ = progress;
    Mirror();
}

int32_t TGauge::PercentDone() const {
    if (max_ == 0) return 0;
    // Multiplied in 64 bits, since progress above 21474836 times 100 would overflow 32.
    return static_cast<int32_t>(static_cast<int64_t>(progress_) * 100 / max_);
}

int TGauge::BarWidth(int innerWidth) const {
    // Follows the truncated percentage, so bar and text agree: 1 of 3 gives 33, or 66 of 200
    // pixels.
    return static_cast<int>(static_cast<int64_t>(innerWidth) * PercentDone() / 100);
}
