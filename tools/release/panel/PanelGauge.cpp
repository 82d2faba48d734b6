#include "PanelGauge.h"

#include <algorithm>
#include <optional>

#include "core/IniText.h"
#include "core/Utf16Text.h"

namespace panel_gauge {
namespace {

using ini::TextLine;
using Lines = std::vector<TextLine>;

// One occurrence of a section: its header's index and the index after its last line.
struct Section {
    std::string_view name;
    size_t header = 0, end = 0;
};

std::vector<Section> SectionsOf(const Lines& lines) {
    std::vector<Section> sections;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != TextLine::Kind::Header) continue;
        if (!sections.empty()) sections.back().end = i;
        sections.push_back({lines[i].name, i, lines.size()});
    }
    return sections;
}

const Section* FirstSection(const std::vector<Section>& sections, std::string_view name) {
    for (const Section& section : sections)
        if (ini::SameName(section.name, name)) return &section;
    return nullptr;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWindow(std::string_view name) {
    const std::string_view prefix = "Window";
    return name.size() > prefix.size() && ini::SameName(name.substr(0, prefix.size()), prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(), IsDigit);
}

// The number of a "gaugeNN" key line, or -1 for any other line.
long GaugeNumber(const TextLine& line) {
    const std::string_view prefix = "gauge", key = line.name;
    if (line.kind != TextLine::Kind::Key || key.size() <= prefix.size() || key.size() > prefix.size() + 6 ||
        !ini::SameName(key.substr(0, prefix.size()), prefix))
        return -1;
    long number = 0;
    for (char c : key.substr(prefix.size())) {
        if (!IsDigit(c)) return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool NamesGauge(const TextLine& line, std::string_view name) {
    return GaugeNumber(line) >= 0 && ini::SameName(GaugeName(ini::CleanValue(line.rawValue)), name);
}

std::string_view TextOf(std::string_view text, const TextLine& line) {
    return text.substr(line.begin, line.end - line.begin);
}

std::optional<Section> MainWindow(const Lines& lines, const std::vector<Section>& sections) {
    if (const Section* titles = FirstSection(sections, "Window Titles")) {
        for (size_t i = titles->header + 1; i < titles->end; ++i) {
            if (lines[i].kind != TextLine::Kind::Key) continue;
            // Only a window section holds gauges that uninstalling finds again.
            if (!IsWindow(lines[i].name) || !ini::SameName(ini::CleanValue(lines[i].rawValue), "Main Panel")) continue;
            if (const Section* window = FirstSection(sections, lines[i].name)) return *window;
        }
    }
    if (const Section* first = FirstSection(sections, "Window00")) return *first;
    return std::nullopt;
}

// The first gauge line naming the gauge in any window section, with its section.
std::optional<std::pair<size_t, Section>> FindNamed(const Lines& lines, const std::vector<Section>& sections,
                                                    std::string_view name) {
    for (const Section& section : sections) {
        if (!IsWindow(section.name)) continue;
        for (size_t i = section.header + 1; i < section.end; ++i)
            if (NamesGauge(lines[i], name)) return std::make_pair(i, section);
    }
    return std::nullopt;
}

// Takes line <index> out with its ending; the file's last line without one
// goes with the ending before it, as AddGauge put it there.
std::string WithoutLine(std::string_view text, const Lines& lines, size_t index) {
    const TextLine& line = lines[index];
    size_t from = line.begin;
    if (line.next == line.end && index > 0) from = lines[index - 1].end;
    return std::string(text.substr(0, from)) + std::string(text.substr(line.next));
}

// Numbers down by one every gauge line of the section whose header is line
// <header> numbered above <removed>, when <removed> is missing now and the
// number after it is not.
int CloseGap(std::string& text, size_t header, long removed) {
    const Lines lines = ini::Lines(text);
    std::vector<size_t> above;
    bool next = false;
    for (size_t i = header + 1; i < lines.size() && lines[i].kind != TextLine::Kind::Header; ++i) {
        const long number = GaugeNumber(lines[i]);
        if (number == removed) return 0;
        if (number == removed + 1) next = true;
        if (number > removed) above.push_back(i);
    }
    if (!next) return 0;
    // From the back, so that each line's place stays as parsed.
    for (auto i = above.rbegin(); i != above.rend(); ++i) {
        const TextLine& line = lines[*i];
        const size_t digits = static_cast<size_t>(line.name.data() - text.data()) + 5;
        const size_t width = line.name.size() - 5;
        std::string number = std::to_string(GaugeNumber(line) - 1);
        if (number.size() < width) number.insert(0, width - number.size(), '0');
        text.replace(digits, width, number);
    }
    return static_cast<int>(above.size());
}

using EditText = Edit (*)(std::string_view, std::string_view);

Edit InFile(EditText edit, std::string_view contents, std::string_view value) {
    const utf16::Encoding encoding = utf16::EncodingOf(contents);
    utf16::EightBit text = utf16::ToEightBit(contents, encoding);
    Edit result = edit(text.text, value);
    if (result.outcome == Outcome::Done) {
        text.text = std::move(result.text);
        result.text = utf16::FromEightBit(text, encoding);
    }
    return result;
}

}  // namespace

std::string_view GaugeName(std::string_view value) {
    return Trimmed(value.substr(0, value.find(',')));
}

Edit AddGauge(std::string_view text, std::string_view value) {
    Edit edit;
    const Lines lines = ini::Lines(text);
    const std::vector<Section> sections = SectionsOf(lines);
    if (const auto placed = FindNamed(lines, sections, GaugeName(value))) {
        edit.outcome = Outcome::AlreadyPlaced;
        edit.section = std::string(placed->second.name);
        edit.line = std::string(TextOf(text, lines[placed->first]));
        return edit;
    }
    const auto section = MainWindow(lines, sections);
    if (!section) {
        edit.outcome = Outcome::NoMainWindow;
        return edit;
    }
    edit.section = std::string(section->name);
    // After the last gauge line, or where there is none, after the last key line.
    long highest = -1;
    size_t after = section->header, lastKey = section->header;
    for (size_t i = section->header + 1; i < section->end; ++i) {
        if (lines[i].kind == TextLine::Kind::Key) lastKey = i;
        const long number = GaugeNumber(lines[i]);
        if (number < 0) continue;
        highest = std::max(highest, number);
        after = i;
    }
    if (highest < 0) after = lastKey;
    const std::string number = std::to_string(highest + 1);
    edit.line = "gauge" + std::string(number.size() < 2 ? "0" : "") + number + "=" + std::string(value);

    const TextLine& previous = lines[after];
    std::string ending(text.substr(previous.end, previous.next - previous.end));
    if (ending.empty()) {
        // The file's last line, without an ending: the new line ends the file the same way.
        const TextLine& first = lines.front();
        ending = first.next > first.end ? std::string(text.substr(first.end, first.next - first.end)) : "\r\n";
        edit.text = std::string(text) + ending + edit.line;
    } else {
        edit.text =
            std::string(text.substr(0, previous.next)) + edit.line + ending + std::string(text.substr(previous.next));
    }
    return edit;
}

Edit RemoveGauge(std::string_view text, std::string_view value) {
    Edit edit;
    edit.text = std::string(text);
    for (;;) {
        const Lines lines = ini::Lines(edit.text);
        const std::vector<Section> sections = SectionsOf(lines);
        const auto found = FindNamed(lines, sections, GaugeName(value));
        if (!found) break;
        const auto [index, section] = *found;
        Removed removed{std::string(section.name), std::string(TextOf(edit.text, lines[index]))};
        const long number = GaugeNumber(lines[index]);
        edit.text = WithoutLine(edit.text, lines, index);
        // The lines before the one taken out, its section's header among them, kept their places.
        removed.renumbered = CloseGap(edit.text, section.header, number);
        edit.removed.push_back(std::move(removed));
    }
    if (edit.removed.empty()) edit.outcome = Outcome::NotFound;
    return edit;
}

Edit AddGaugeToFile(std::string_view contents, std::string_view value) {
    return InFile(AddGauge, contents, value);
}

Edit RemoveGaugeFromFile(std::string_view contents, std::string_view value) {
    return InFile(RemoveGauge, contents, value);
}

}  // namespace panel_gauge
