// The simulator as far as gauges see it: numbered variables and key events.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PanelInterface.h"

namespace gaugehost {

// A variable's value as a gauge's variable record holds it: two words, read
// by gauges as a 32-bit integer (the first word) or as a 64-bit float.
struct SimValue {
    std::array<panel::Word, 2> words{};
    bool isInteger = true;  // as given by the user; gauges see the words only

    static SimValue Integer(std::int32_t value);
    static SimValue Number(double value);
    std::string Describe() const;  // "1 (integer)" or "1.5 (double)"
};

struct KeyEvent {
    panel::Word id;
    panel::Word value;
    bool operator==(const KeyEvent& other) const { return id == other.id && value == other.value; }
};

class Simulator {
public:
    void Set(panel::Word variable, SimValue value) { variables_[variable] = value; }
    SimValue Get(panel::Word variable) const;  // unset variables are 0
    const std::map<panel::Word, SimValue>& Variables() const { return variables_; }

    panel::Word SendKeyEvent(panel::Word id, panel::Word value);  // recorded; returns 1
    const std::vector<KeyEvent>& KeyEvents() const { return keyEvents_; }

private:
    std::map<panel::Word, SimValue> variables_;
    std::vector<KeyEvent> keyEvents_;
};

}  // namespace gaugehost
