#pragma once
#include <cstdint>

#include "Control.h"

// A timer that fires OnTimer every Interval milliseconds while enabled; the
// window system's peer does the waiting.
class TTimer : public TControl {
public:
    explicit TTimer(std::string name) : TControl(std::move(name), {}) {}

    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t interval) {
        if (interval == interval_) return;
        interval_ = interval;
        Mirror();
    }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        Mirror();
    }
    // The interval ran out.
    void Elapse() {
        if (enabled_) Fire(OnTimer);
    }

    Event OnTimer;

private:
    uint32_t interval_ = 1000;
    bool enabled_ = false;
};
