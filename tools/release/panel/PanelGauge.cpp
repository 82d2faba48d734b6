#include "PanelGauge.h"

#include <cctype>
#include <optional>
#include <vector>

namespace panel_gauge {
namespace {

struct Line {
    size_t start = 0, end = 0;  // the text, without its ending
    size_t next = 0;            // where the next line starts, after the ending
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        size_t next = end;
        if (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '\n' && (next == end || text[end] == '\r')) ++next;
        lines.push_back({start, end, next});
        start = next;
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section a line opens, if it is a header.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    const size_t close = line.find(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos) return std::nullopt;
    return line.substr(1, close - 1);
}

struct KeyLine {
    std::string_view key, value;
};

std::optional<KeyLine> KeyOf(std::string_view line) {
    line = Trim(line);
    const size_t equals = line.find('=');
    if (line.empty() || line.front() == ';' || line.front() == '[' || equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// The number of a "gaugeNN" key, or -1 for any other key.
long GaugeNumber(std::string_view key) {
    const std::string_view prefix = "gauge";
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 6 || !SameName(key.substr(0, 5), prefix)) return -1;
    long number = 0;
    for (char c : key.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The lines of one section: from its header (first) to before the next header.
struct Section {
    std::string name;
    size_t header = 0, end = 0;  // line indexes, end exclusive
};

std::optional<Section> FindSection(std::string_view text, const std::vector<Line>& lines, std::string_view name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto found = SectionName(text.substr(lines[i].start, lines[i].end - lines[i].start));
        if (!found || !SameName(*found, name)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionName(text.substr(lines[end].start, lines[end].end - lines[end].start)))
            ++end;
        return Section{std::string(*found), i, end};
    }
    return std::nullopt;
}

std::optional<Section> MainWindow(std::string_view text, const std::vector<Line>& lines) {
    if (const auto titles = FindSection(text, lines, "Window Titles")) {
        for (size_t i = titles->header + 1; i < titles->end; ++i) {
            const auto key = KeyOf(text.substr(lines[i].start, lines[i].end - lines[i].start));
            if (!key || !SameName(key->value, "Main Panel")) continue;
            if (auto section = FindSection(text, lines, key->key)) return section;
        }
    }
    return FindSection(text, lines, "Window00");
}

std::string_view TextOf(std::string_view text, const Line& line) {
    return text.substr(line.start, line.end - line.start);
}

}  // namespace

Edit AddGauge(std::string_view panel, std::string_view gauge) {
    Edit edit;
    const std::vector<Line> lines = SplitLines(panel);
    const auto section = MainWindow(panel, lines);
    if (!section) {
        edit.outcome = Outcome::NoMainWindow;
        return edit;
    }
    edit.section = section->name;
    // After the last gauge line, or where there is none, after the last key line.
    long highest = -1;
    size_t after = section->header, lastKey = section->header;
    for (size_t i = section->header + 1; i < section->end; ++i) {
        const auto key = KeyOf(TextOf(panel, lines[i]));
        if (key) lastKey = i;
        const long number = key ? GaugeNumber(key->key) : -1;
        if (number < 0) continue;
        if (key->value == gauge) {
            edit.outcome = Outcome::AlreadyPlaced;
            edit.line = std::string(TextOf(panel, lines[i]));
            return edit;
        }
        if (number > highest) highest = number;
        after = i;
    }
    if (highest < 0) after = lastKey;
    const std::string number = std::to_string(highest + 1);
    edit.line = "gauge" + std::string(number.size() < 2 ? "0" : "") + number + "=" + std::string(gauge);

    const Line& previous = lines[after];
    std::string ending(panel.substr(previous.end, previous.next - previous.end));
    if (ending.empty()) {
        // The file's last line, without an ending: the new line ends the file the same way.
        const Line& first = lines.front();
        ending = first.next > first.end ? std::string(panel.substr(first.end, first.next - first.end)) : "\r\n";
        edit.text = std::string(panel) + ending + edit.line;
    } else {
        edit.text =
            std::string(panel.substr(0, previous.next)) + edit.line + ending + std::string(panel.substr(previous.next));
    }
    return edit;
}

Edit RemoveGauge(std::string_view panel, std::string_view gauge) {
    Edit edit;
    const std::vector<Line> lines = SplitLines(panel);
    const auto section = MainWindow(panel, lines);
    if (!section) {
        edit.outcome = Outcome::NoMainWindow;
        return edit;
    }
    edit.section = section->name;
    for (size_t i = section->end; i-- > section->header + 1;) {
        const auto key = KeyOf(TextOf(panel, lines[i]));
        if (!key || GaugeNumber(key->key) < 0 || key->value != gauge) continue;
        edit.line = std::string(TextOf(panel, lines[i]));
        size_t from = lines[i].start, to = lines[i].next;
        if (lines[i].next == lines[i].end && i > 0) from = lines[i - 1].end;
        edit.text = std::string(panel.substr(0, from)) + std::string(panel.substr(to));
        return edit;
    }
    edit.outcome = Outcome::NotFound;
    return edit;
}

}  // namespace panel_gauge
