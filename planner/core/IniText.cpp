#include "IniText.h"

#include <cstring>

namespace ini {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNewFileEnding = "\r\n";
constexpr size_t kNone = std::string_view::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

size_t SkipBlanks(std::string_view text, size_t from, size_t end) {
    while (from < end && IsBlank(text[from])) ++from;
    return from;
}

size_t FindChar(std::string_view text, char c, size_t from, size_t end) {
    const void* hit = std::memchr(text.data() + from, c, end - from);
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : kNone;
}

struct Line {
    size_t begin = 0;  // first byte
    size_t end = 0;    // one past the last byte before the line ending
    size_t next = 0;   // first byte of the following line
    bool HasEnding() const { return next > end; }
};

size_t TextStart(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

size_t EndOfLine(std::string_view text, size_t from) {
    while (from < text.size() && text[from] != '\n' && text[from] != '\r') ++from;
    return from;
}

Line LineAt(std::string_view text, size_t begin, size_t end) {
    size_t next = end;
    if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    return Line{begin, end, next};
}

// The start of the line holding `at`, when only blanks stand before it there.
size_t LineStartBefore(std::string_view text, size_t textStart, size_t at) {
    while (at > textStart && IsBlank(text[at - 1])) --at;
    return (at == textStart || text[at - 1] == '\n' || text[at - 1] == '\r') ? at : kNone;
}

// The header line of the first section so named. Only a '[' can start a
// header, so the search jumps from one '[' to the next instead of walking
// every line: most of a large file is never looked at line by line.
std::optional<Line> FindHeader(std::string_view text, size_t textStart, std::string_view section) {
    size_t from = textStart;
    size_t bracket;
    while ((bracket = FindChar(text, '[', from, text.size())) != kNone) {
        size_t end = EndOfLine(text, bracket);
        size_t begin = LineStartBefore(text, textStart, bracket);
        if (begin != kNone) {
            size_t close = FindChar(text, ']', bracket + 1, end);
            if (close != kNone && SameName(TrimBlanks(text.substr(bracket + 1, close - bracket - 1)), section)) {
                return LineAt(text, begin, end);
            }
        }
        from = end;
    }
    return std::nullopt;
}

std::optional<Line> LastLine(std::string_view text, size_t textStart) {
    if (text.size() == textStart) return std::nullopt;
    size_t end = text.size();
    if (text[end - 1] == '\n') {
        --end;
        if (end > textStart && text[end - 1] == '\r') --end;
    } else if (text[end - 1] == '\r') {
        --end;
    }
    size_t begin = end;
    while (begin > textStart && text[begin - 1] != '\n' && text[begin - 1] != '\r') --begin;
    return LineAt(text, begin, end);
}

bool IsHeaderLine(std::string_view text, size_t start, const Line& line) {
    return text[start] == '[' && FindChar(text, ']', start + 1, line.end) != kNone;
}

// Where a key stands in a text, or where it would go.
struct Location {
    bool sectionFound = false;
    Line anchor;  // the section's header or its last line holding '='
    bool keyFound = false;
    Line keyLine;
    size_t valueBegin = 0;         // just after the '=', or kNone for a line without one
    size_t nameEnd = 0;            // just after the key's name
    std::optional<Line> lastLine;  // the text's last line, when the section is missing
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location found;
    size_t textStart = TextStart(text);
    std::optional<Line> header = FindHeader(text, textStart, section);
    if (!header) {
        found.lastLine = LastLine(text, textStart);
        return found;
    }
    found.sectionFound = true;
    found.anchor = *header;
    // Within the section, line by line; a line ends at LF, CRLF or a lone CR.
    for (size_t pos = header->next; pos < text.size();) {
        Line line = LineAt(text, pos, EndOfLine(text, pos));
        pos = line.next;
        size_t start = SkipBlanks(text, line.begin, line.end);
        if (start == line.end || text[start] == ';') continue;
        if (IsHeaderLine(text, start, line)) break;  // only the first such section counts
        size_t equals = FindChar(text, '=', start, line.end);
        if (equals != kNone) found.anchor = line;
        std::string_view name = TrimBlanks(text.substr(start, (equals == kNone ? line.end : equals) - start));
        if (SameName(name, key)) {
            found.keyFound = true;
            found.keyLine = line;
            found.valueBegin = equals == kNone ? kNone : equals + 1;
            found.nameEnd = static_cast<size_t>(name.data() + name.size() - text.data());
            break;
        }
    }
    return found;
}

std::string_view FirstEnding(std::string_view text) {
    size_t at = text.find_first_of("\r\n");
    if (at == kNone) return kNewFileEnding;
    if (text[at] == '\n') return text.substr(at, 1);
    return text.substr(at, (at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1);
}

// Added lines take the ending of the line they follow, so that a file keeps its
// style even where it mixes endings.
std::string_view EndingAfter(std::string_view text, const Line& line) {
    return line.HasEnding() ? text.substr(line.end, line.next - line.end) : FirstEnding(text);
}

bool IsBlankLine(std::string_view text, const Line& line) {
    return SkipBlanks(text, line.begin, line.end) == line.end;
}

std::string Spliced(std::string_view text, size_t from, size_t to, std::string_view insert) {
    std::string out;
    out.reserve(text.size() - (to - from) + insert.size());
    out.append(text.substr(0, from));
    out.append(insert);
    out.append(text.substr(to));
    return out;
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view ending) {
    std::string line;
    line.reserve(key.size() + value.size() + 1 + ending.size());
    line.append(key).append("=").append(value).append(ending);
    return line;
}

}  // namespace

std::optional<std::string_view> FindRawValue(std::string_view text, std::string_view section, std::string_view key) {
    Location found = Locate(text, section, key);
    if (!found.keyFound) return std::nullopt;
    if (found.valueBegin == kNone) return std::string_view();
    return text.substr(found.valueBegin, found.keyLine.end - found.valueBegin);
}

std::string_view CleanValue(std::string_view raw) {
    std::string_view value = TrimBlanks(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    Location found = Locate(text, section, key);
    if (found.keyFound) {
        const Line& line = found.keyLine;
        if (found.valueBegin == kNone) return Spliced(text, found.nameEnd, line.end, "=" + std::string(value));
        // The blanks after '=' stay unless the value brings its own: kept, they
        // would run into the value's and grow with every write of it.
        const bool ownBlanks = !value.empty() && IsBlank(value.front());
        return Spliced(text, ownBlanks ? found.valueBegin : SkipBlanks(text, found.valueBegin, line.end), line.end,
                       value);
    }
    if (found.sectionFound) {
        const Line& anchor = found.anchor;
        std::string_view ending = EndingAfter(text, anchor);
        std::string insert = anchor.HasEnding() ? std::string() : std::string(ending);
        insert += KeyLine(key, value, ending);
        return Spliced(text, anchor.next, anchor.next, insert);
    }
    const std::optional<Line>& last = found.lastLine;
    std::string_view ending = last ? EndingAfter(text, *last) : kNewFileEnding;
    std::string out(text);
    if (last) {
        if (!last->HasEnding()) out += ending;
        if (!IsBlankLine(text, *last)) out += ending;  // a blank line between sections
    }
    out.append("[").append(section).append("]").append(ending);
    out += KeyLine(key, value, ending);
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::vector<TextLine> Lines(std::string_view text) {
    std::vector<TextLine> lines;
    for (size_t pos = TextStart(text); pos < text.size();) {
        const Line line = LineAt(text, pos, EndOfLine(text, pos));
        pos = line.next;
        TextLine out;
        out.begin = line.begin;
        out.end = line.end;
        out.next = line.next;
        const size_t start = SkipBlanks(text, line.begin, line.end);
        if (start == line.end) {
            out.kind = TextLine::Kind::Blank;
        } else if (text[start] == ';') {
            out.kind = TextLine::Kind::Comment;
        } else if (IsHeaderLine(text, start, line)) {
            out.kind = TextLine::Kind::Header;
            const size_t close = FindChar(text, ']', start + 1, line.end);
            out.name = TrimBlanks(text.substr(start + 1, close - start - 1));
        } else {
            out.kind = TextLine::Kind::Key;
            const size_t equals = FindChar(text, '=', start, line.end);
            out.name = TrimBlanks(text.substr(start, (equals == kNone ? line.end : equals) - start));
            if (equals != kNone) out.rawValue = text.substr(equals + 1, line.end - equals - 1);
        }
        lines.push_back(out);
    }
    return lines;
}

}  // namespace ini
