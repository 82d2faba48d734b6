// The one error type of the gauge host: a message fit to show the user.
#pragma once

#include <stdexcept>
#include <string>

namespace gaugehost {

struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace gaugehost
