#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The number of a panel's "gaugeNN" line, of any length: its digits without
// leading zeros ("" for zero), so that a pilot's gauge999999 or a longer one
// is read, numbered after and renumbered like any other.
namespace panel_gauge {

class GaugeNumber {
public:
    GaugeNumber() = default;
    // From digits only, as they stand after "gauge".
    explicit GaugeNumber(std::string_view digits);

    GaugeNumber Next() const;
    // This number less `count` (at most the number itself).
    GaugeNumber Less(size_t count) const;
    // The digits, with leading zeros up to `width`.
    std::string Text(size_t width) const;

    bool operator<(const GaugeNumber& other) const;
    bool operator==(const GaugeNumber& other) const { return digits_ == other.digits_; }
    bool operator!=(const GaugeNumber& other) const { return digits_ != other.digits_; }

private:
    std::string digits_;  // most significant first, no leading zero
};

}  // namespace panel_gauge
