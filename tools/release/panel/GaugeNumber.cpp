#include "GaugeNumber.h"

namespace panel_gauge {

GaugeNumber::GaugeNumber(std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    if (first != std::string_view::npos) digits_ = std::string(digits.substr(first));
}

GaugeNumber GaugeNumber::Next() const {
    GaugeNumber next = *this;
    std::string& digits = next.digits_;
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
    return next;
}

GaugeNumber GaugeNumber::Less(size_t count) const {
    GaugeNumber less = *this;
    std::string& digits = less.digits_;
    // Digit by digit from the last, borrowing as on paper.
    for (size_t i = digits.size(); i > 0 && count > 0; --i) {
        const int digit = digits[i - 1] - '0';
        const int take = static_cast<int>(count % 10);
        count /= 10;
        int result = digit - take;
        if (result < 0) {
            result += 10;
            ++count;
        }
        digits[i - 1] = static_cast<char>('0' + result);
    }
    const size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    return less;
}

std::string GaugeNumber::Text(size_t width) const {
    const std::string digits = digits_.empty() ? "0" : digits_;
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

bool GaugeNumber::operator<(const GaugeNumber& other) const {
    if (digits_.size() != other.digits_.size()) return digits_.size() < other.digits_.size();
    return digits_ < other.digits_;
}

}  // namespace panel_gauge
