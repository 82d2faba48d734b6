// Sets one key in an INI text and reads the text back: the key holds the new
// value, every other key reads as before, and setting it again changes
// nothing.
//
// Input: the text, then optionally '\0' section '\0' key '\0' value. Without
// that tail (a plain aircraft file as seed) the first section's first key is
// set to "fuzz".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/IniText.h"

namespace {

struct Name {
    std::string_view section, key;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Every section and key name in the text, in a rough reading of the format:
// the check reads each one back through the functions under test, so a name
// that is no real key costs nothing.
std::vector<Name> NamesIn(std::string_view text, std::size_t limit) {
    std::vector<Name> names;
    std::string_view section;
    std::size_t at = 0;
    while (at < text.size() && names.size() < limit) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) section = Trimmed(line.substr(1, close - 1));
            continue;
        }
        names.push_back({section, Trimmed(line.substr(0, line.find('=')))});
    }
    return names;
}

// The other keys to read back: those of the target's section, where a write is
// likeliest to disturb them, and some spread over the rest of the text. Each
// read walks the text, so reading all of a large file's keys would slow the
// target down a hundredfold.
std::vector<Name> OthersToCheck(const std::vector<Name>& names, const Name& target) {
    constexpr std::size_t kEach = 16;
    std::vector<Name> same, rest, picked;
    for (const Name& name : names) {
        if (!SameName(name.section, target.section))
            rest.push_back(name);
        else if (!SameName(name.key, target.key))
            same.push_back(name);
    }
    for (std::size_t i = 0; i < same.size() && i < kEach; ++i) picked.push_back(same[i]);
    const std::size_t step = rest.size() / kEach + 1;
    for (std::size_t i = 0; i < rest.size(); i += step) picked.push_back(rest[i]);
    return picked;
}

// Names the file format can hold: one line, no blanks around them, a key
// without '=' that does not look like a comment or a header.
bool IsPlainName(std::string_view name, std::string_view forbidden) {
    return !name.empty() && name.find_first_of(forbidden) == std::string_view::npos && Trimmed(name) == name;
}

[[noreturn]] void Fail(const char* what, std::string_view text, const Name& name, std::string_view value) {
    std::fprintf(stderr, "%s\n[%.*s] %.*s = '%.*s' in %zu bytes of text\n", what, static_cast<int>(name.section.size()),
                 name.section.data(), static_cast<int>(name.key.size()), name.key.data(),
                 static_cast<int>(value.size()), value.data(), text.size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t tail = input.find('\0');
    const std::string_view text = input.substr(0, tail);
    Name target{};
    std::string_view value = "fuzz";
    if (tail != std::string_view::npos) {
        std::string_view rest = input.substr(tail + 1);
        std::string_view* parts[] = {&target.section, &target.key, &value};
        for (std::string_view* part : parts) {
            const std::size_t end = rest.find('\0');
            *part = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    } else {
        const std::vector<Name> names = NamesIn(text, 1);
        if (names.empty()) return 0;
        target = names.front();
    }
    if (!IsPlainName(target.section, "\r\n]") || !IsPlainName(target.key, "\r\n=") || target.key[0] == ';' ||
        target.key[0] == '[' || value.find_first_of("\r\n") != std::string_view::npos)
        return -1;  // not a key that a file can hold: keep it out of the corpus

    const std::string after = ini::WithValue(text, target.section, target.key, value);
    const auto written = ini::FindRawValue(after, target.section, target.key);
    if (!written || ini::CleanValue(*written) != ini::CleanValue(value))
        Fail("the key does not read back", text, target, value);
    if (ini::WithValue(after, target.section, target.key, value) != after)
        Fail("a second write changed the text", text, target, value);

    for (const Name& other : OthersToCheck(NamesIn(text, SIZE_MAX), target)) {
        if (ini::FindRawValue(text, other.section, other.key) != ini::FindRawValue(after, other.section, other.key))
            Fail("another key changed", text, other, value);
    }
    return 0;
}
