#pragma once
// Paths as the system takes them, and the few things every layer above
// does with their text.
#include <cstdint>
#include <string>
#include <string_view>

namespace safe_write::sys {

#ifdef _WIN32
using Char = wchar_t;  // every name goes to Windows as UTF-16
#else
using Char = char;
#endif
using Path = std::basic_string<Char>;

// The planner names its files Windows-style (".\Aircraft.cfg"); elsewhere the
// backslashes become slashes for the system's calls.
std::string NativePath(const std::string& path);

Path Widened(std::string_view ascii);
// The folder that holds `path` ("." for a bare name, the root for a name in
// it), and a name in a folder.
Path FolderOf(const Path& path, Char separator);
Path Joined(const Path& folder, Char separator, const Path& name);

// FNV-1a over the text, ASCII letters in one case where `ignoresCase`.
uint64_t PathHash(const Path& text, bool ignoresCase);

// The value's hexadecimal digits, all of them ("00ff" for a 16-bit 255).
template <typename Number>
Path Hex(Number value) {
    static const char kDigits[] = "0123456789abcdef";
    Path text(sizeof(Number) * 2, '0');
    for (size_t digit = text.size(); digit-- > 0; value = static_cast<Number>(value >> 4)) {
        text[digit] = static_cast<Char>(kDigits[value & 15]);
    }
    return text;
}

}  // namespace safe_write::sys
