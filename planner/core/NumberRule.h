#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The rule by which a stored or typed text becomes a whole number: decimal with
// an optional sign, or "0x"/"$"/"x" hexadecimal taken as 32-bit two's
// complement. Anything else (blanks after the number, a fraction, a sign before
// hex, out of range) fails.
std::optional<int32_t> ParseInteger(std::string_view text);

// Whole kilograms from whole pounds: pounds * 1000 / 2205, truncated toward zero.
int32_t PoundsToKg(int32_t pounds);
