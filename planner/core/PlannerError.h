#pragma once
#include <stdexcept>
#include <string>

// An error that ends the user action under way; the caller's event shows its
// message in the error box.
class PlannerError : public std::runtime_error {
public:
    explicit PlannerError(const std::string& message) : std::runtime_error(message) {}
};
