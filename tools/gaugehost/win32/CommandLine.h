// The gauge host's command line: what to load, which variables to set,
// where to click, where to write the picture; and the run that follows.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "Simulator.h"

namespace gaugehost {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Click {
    int x;
    int y;
    std::string button;  // left, right or middle
    panel::Word event;
};

struct Options {
    std::string modulePath;
    std::string gaugeName;
    std::vector<std::pair<panel::Word, SimValue>> variables;
    std::vector<Click> clicks;
    int frames = 1;
    std::string picturePath;
    int scale = 1;
    std::uint32_t panelColour = 0xFF00FF;
    std::string installParameters;
};

extern const char kUsage[];

// Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// A value that reads whole as an integer (decimal or 0x hex) is a 32-bit
// integer; any other number is a double.
SimValue ParseValue(const std::string& text);

// The whole program: 0 on success, 1 when the gauge could not be run, 2 for a
// bad command line. Messages go to out, errors to err.
int RunGaugehost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace gaugehost
