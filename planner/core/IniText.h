#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading and setting one key in the text of an INI file, byte for byte.
//
// Lines end in CRLF, LF or a lone CR, each line keeping its own ending. A
// leading UTF-8 byte order mark is skipped. After leading blanks (spaces and
// tabs) a line starting with ';' is a comment, one starting with '[' and
// holding a ']' is a section header named by what stands between them, and
// any other line is a key line: its key is the text before the first '=', its
// value everything after it; a line without '=' is a key with an empty value,
// as the Windows profile functions see it. Names match without regard to
// ASCII case; only the first of duplicate sections or keys counts. UTF-16
// files come here as 8-bit text (Utf16Text.h).
namespace ini {

// The key's value exactly as it stands in the text, or nothing when the
// section or the key is missing.
std::optional<std::string_view> FindRawValue(std::string_view text, std::string_view section, std::string_view key);

// A raw value as a profile read returns it: blanks around it removed, then one
// pair of enclosing double or single quotes.
std::string_view CleanValue(std::string_view raw);

// The text with the key set to `value`. An existing key keeps its line up to
// and including '=' and the blanks after it (those only when the value does not
// start with blanks of its own); the rest of the line is replaced.
// A key line without '=' gets "=" and the value after its name. A missing key is added after the last key line of its
// section, a missing section at the end. Every other byte stays as it was.
std::string WithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// One line of the text as the lookups above read it, for callers that walk
// the lines themselves (the gauge lines of a panel file, in their order).
struct TextLine {
    enum class Kind { Blank, Comment, Header, Key };
    Kind kind = Kind::Blank;
    size_t begin = 0;           // the line's first byte (after a byte order mark)
    size_t end = 0;             // one past its last byte before the line ending
    size_t next = 0;            // the first byte of the following line
    std::string_view name;      // a header's section name or a key's name, without blanks around it
    std::string_view rawValue;  // a key's value as it stands after '=' ("" without '=')
};

// Every line of the text, in order.
std::vector<TextLine> Lines(std::string_view text);

// Names compared as the lookups compare them: without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace ini
