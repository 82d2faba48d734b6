// The number rule against a plain model of it: leading spaces, then decimal
// with an optional sign in the 32-bit range, or '$', 'x' or 'X' and up to
// eight hex digits taken as two's complement; "0x" counts as '$' when it opens
// the text. Anything else fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/NumberRule.h"

namespace {

bool AllOf(std::string_view s, const char* digits) {
    return !s.empty() && s.find_first_not_of(digits) == std::string_view::npos;
}

std::optional<std::int32_t> Model(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = text.substr(1);
    else
        while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') {
        std::string_view digits = text.substr(1);
        if (!AllOf(digits, "0123456789abcdefABCDEF")) return std::nullopt;
        while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
        if (digits.size() > 8) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoul(std::string(digits), nullptr, 16)));
    }
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    if (!AllOf(text, "0123456789")) return std::nullopt;
    while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
    if (text.size() > 10) return std::nullopt;
    const long long magnitude = std::stoll(std::string(text));
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> parsed = ParseInteger(text);
    if (parsed != Model(text)) std::abort();
    if (parsed) {
        const std::int32_t kg = PoundsToKg(*parsed);
        if ((*parsed >= 0 && (kg < 0 || kg > *parsed)) || (*parsed < 0 && (kg > 0 || kg < *parsed))) std::abort();
    }
    return 0;
}
