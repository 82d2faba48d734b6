#pragma once
#include <cstdint>

// How well text reads on what lies behind it, as WCAG 2 measures it: the
// ratio of the two colours' relative luminances (each plus 0.05), from 1 (the
// same colour) to 21 (black on white). Colours as Color holds them: red in
// the lowest byte.
double ContrastRatio(std::uint32_t one, std::uint32_t other);

// Below this, text is hard to read for those who chose their colours to read
// it (WCAG's least contrast for large text and for the parts of controls).
constexpr double kLeastTextContrast = 3.0;
