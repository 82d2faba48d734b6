/*
 * Converts values to and from the two raw words that gauges read, and keeps key events in the
 * order they were sent.
 */
#include "Simulator.h"

#include <cstring>
#include <sstream>

namespace gaugehost {

SimValue SimValue::Integer(std::int32_t value) {
    SimValue v;
    v.words = {static_cast<panel::Word>(value), 0};
    return v;
}

SimValue SimValue::Number(double value) {
    SimValue v;
    // The double's eight bytes fill both words: 1.0 becomes {0, 0x3FF00000} on x86.
    std::memcpy(v.words.data(), &value, sizeof value);
    v.isInteger = false;
    return v;
}

std::string SimValue::Describe() const {
    std::ostringstream out;
    if (isInteger) {
        out << static_cast<std::int32_t>(words[0]) << " (integer)";
    } else {
        double value;
        std::memcpy(&value, words.data(), sizeof value);
        // Seventeen digits tell any two doubles apart, though 0.1 then prints as
        // 0.10000000000000001.
        out.precision(17);
        out << value;
        const std::string text = out.str();
        // The n in the set keeps inf and nan from gaining ".0".
        if (text.find_first_of(".eEn") == std::string::npos) out << ".0";  // 1.0, not 1, for a double
        out << " (double)";
    }
    return out.str();
}

SimValue Simulator::Get(panel::Word variable) const {
    const auto found = variables_.find(variable);
    return found == variables_.end() ? SimValue{} : found->second;
}

panel::Word Simulator::SendKeyEvent(panel::Word id, panel::Word value) {
    keyEvents_.push_back({id, value});
    return 1;
}

}  // namespace gaugehost
