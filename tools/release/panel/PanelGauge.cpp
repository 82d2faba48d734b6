#include "PanelGauge.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "GaugeNumber.h"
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

std::string Lowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// The first occurrence of each section, by its name in lower case: looked
// up once per title, however many titles and sections a file holds.
std::unordered_map<std::string, const Section*> FirstSections(const std::vector<Section>& sections) {
    std::unordered_map<std::string, const Section*> first;
    for (const Section& section : sections) first.emplace(Lowered(section.name), &section);
    return first;
}

const Section* FirstSection(const std::unordered_map<std::string, const Section*>& first, std::string_view name) {
    const auto found = first.find(Lowered(name));
    return found == first.end() ? nullptr : found->second;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWindow(std::string_view name) {
    const std::string_view prefix = "Window";
    return name.size() > prefix.size() && ini::SameName(name.substr(0, prefix.size()), prefix) &&
           std::all_of(name.begin() + prefix.size(), name.end(), IsDigit);
}

const size_t kPrefixLength = 5;  // "gauge"

// The digits of a "gaugeNN" key line, or nothing for any other line.
std::optional<std::string_view> GaugeDigits(const TextLine& line) {
    const std::string_view key = line.name;
    if (line.kind != TextLine::Kind::Key || key.size() <= kPrefixLength ||
        !ini::SameName(key.substr(0, kPrefixLength), "gauge"))
        return std::nullopt;
    const std::string_view digits = key.substr(kPrefixLength);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
    return digits;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool NamesGauge(const TextLine& line, std::string_view name) {
    return GaugeDigits(line) && ini::SameName(GaugeName(ini::CleanValue(line.rawValue)), name);
}

std::string_view TextOf(std::string_view text, const TextLine& line) {
    return text.substr(line.begin, line.end - line.begin);
}

std::optional<Section> MainWindow(const Lines& lines, const std::vector<Section>& sections) {
    const auto first = FirstSections(sections);
    if (const Section* titles = FirstSection(first, "Window Titles")) {
        for (size_t i = titles->header + 1; i < titles->end; ++i) {
            if (lines[i].kind != TextLine::Kind::Key) continue;
            // Only a window section holds gauges that uninstalling finds again.
            if (!IsWindow(lines[i].name) || !ini::SameName(ini::CleanValue(lines[i].rawValue), "Main Panel")) continue;
            if (const Section* window = FirstSection(first, lines[i].name)) return *window;
        }
    }
    if (const Section* window = FirstSection(first, "Window00")) return *window;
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

// What taking the gauge off does to the lines of one window section.
struct SectionChange {
    std::vector<size_t> removed;                             // lines taken out, in order
    std::vector<int> renumberedAfter;                        // for each: lines numbered down for its gap
    std::vector<std::pair<size_t, GaugeNumber>> renumbered;  // kept lines and their new numbers
};

// Takes out the section's lines naming the gauge and closes the gaps that
// leaves, all at once: a number taken out that no kept line holds, where the
// number after it was in use, moves the kept lines numbered above it down by one.
SectionChange ChangeOf(const Lines& lines, const Section& section, std::string_view name) {
    SectionChange change;
    std::vector<std::pair<size_t, GaugeNumber>> kept;
    std::vector<GaugeNumber> removed;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        const auto digits = GaugeDigits(lines[i]);
        if (!digits) continue;
        const GaugeNumber number(*digits);
        if (NamesGauge(lines[i], name)) {
            change.removed.push_back(i);
            removed.push_back(number);
        } else {
            kept.emplace_back(i, number);
        }
    }
    if (change.removed.empty()) return change;
    std::vector<GaugeNumber> keptNumbers;
    keptNumbers.reserve(kept.size());
    for (const auto& line : kept) keptNumbers.push_back(line.second);
    std::sort(keptNumbers.begin(), keptNumbers.end());
    const auto holds = [](const std::vector<GaugeNumber>& sorted, const GaugeNumber& number) {
        return std::binary_search(sorted.begin(), sorted.end(), number);
    };
    // The numbers that no kept line holds any more. A run of them closes
    // where a kept line follows it directly; before a gap the pilot left,
    // nothing moves.
    std::set<GaugeNumber> freed, gaps;
    for (const GaugeNumber& number : removed)
        if (!holds(keptNumbers, number)) freed.insert(number);
    for (auto number = freed.rbegin(); number != freed.rend(); ++number) {
        const GaugeNumber next = number->Next();
        if (holds(keptNumbers, next) || gaps.count(next) > 0) gaps.insert(*number);
    }
    // Each gap counted once, for the first line taken out of it.
    std::set<GaugeNumber> counted;
    for (const GaugeNumber& number : removed) {
        const bool first = gaps.count(number) > 0 && counted.insert(number).second;
        const auto above = keptNumbers.end() - std::upper_bound(keptNumbers.begin(), keptNumbers.end(), number);
        change.renumberedAfter.push_back(first ? static_cast<int>(above) : 0);
    }
    const std::vector<GaugeNumber> sortedGaps(gaps.begin(), gaps.end());
    for (const auto& [index, number] : kept) {
        const auto below = std::lower_bound(sortedGaps.begin(), sortedGaps.end(), number) - sortedGaps.begin();
        if (below > 0) change.renumbered.emplace_back(index, number.Less(static_cast<size_t>(below)));
    }
    return change;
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

bool IsNameCharacter(char c) {
    return c > ' ' && c < 0x7F && std::string_view("!,=[]\";").find(c) == std::string_view::npos;
}

bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

std::string_view GaugeName(std::string_view value) {
    return Trimmed(value.substr(0, value.find(',')));
}

std::string ProblemWithGauge(std::string_view value, bool withPlace) {
    if (Trimmed(value).empty()) return "No gauge was given.";
    for (char c : value)
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7F)
            return "The gauge holds a character that cannot stand in a panel.cfg line.";
    const std::string_view name = GaugeName(value);
    const size_t mark = name.find('!');
    if (mark == std::string_view::npos || mark == 0 || mark + 1 == name.size() ||
        !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(mark), IsNameCharacter) ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 1, name.end(), IsNameCharacter))
        return "The gauge must be named as <file>!<gauge>, e.g. vandrel!vandrel.";
    size_t fields = 0;
    for (size_t comma = value.find(','); comma != std::string_view::npos;) {
        const size_t next = value.find(',', comma + 1);
        const std::string_view field =
            Trimmed(value.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
        if (!IsWholeNumber(field))
            return "The gauge's place must be whole numbers after commas: x, y[, width, height].";
        ++fields;
        comma = next;
    }
    if (fields > 4 || (fields > 0 && fields < 2) || (withPlace && fields == 0))
        return "The gauge's place must be two to four whole numbers: x, y[, width, height].";
    return "";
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
    std::optional<GaugeNumber> highest;
    size_t after = section->header, lastKey = section->header;
    for (size_t i = section->header + 1; i < section->end; ++i) {
        if (lines[i].kind == TextLine::Kind::Key) lastKey = i;
        const auto digits = GaugeDigits(lines[i]);
        if (!digits) continue;
        const GaugeNumber number(*digits);
        if (!highest || *highest < number) highest = number;
        after = i;
    }
    if (!highest) after = lastKey;
    edit.line = "gauge" + (highest ? highest->Next() : GaugeNumber()).Text(2) + "=" + std::string(value);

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
    const std::string_view name = GaugeName(value);
    const Lines lines = ini::Lines(text);
    // Per line: taken out, or its new number.
    std::vector<bool> out(lines.size(), false);
    std::vector<std::optional<GaugeNumber>> number(lines.size());
    for (const Section& section : SectionsOf(lines)) {
        if (!IsWindow(section.name)) continue;
        const SectionChange change = ChangeOf(lines, section, name);
        for (size_t i = 0; i < change.removed.size(); ++i) {
            out[change.removed[i]] = true;
            edit.removed.push_back({std::string(section.name), std::string(TextOf(text, lines[change.removed[i]])),
                                    change.renumberedAfter[i]});
        }
        for (const auto& [index, renumbered] : change.renumbered) number[index] = renumbered;
    }
    if (edit.removed.empty()) {
        edit.outcome = Outcome::NotFound;
        return edit;
    }

    // The text once: each line taken out with its ending; the file's last
    // line without one goes with the ending of the last line kept before it,
    // as AddGauge put it there.
    size_t end = text.size();
    if (!lines.empty() && out.back() && lines.back().next == lines.back().end) {
        size_t kept = lines.size() - 1;
        while (kept > 0 && out[kept]) --kept;
        end = out[kept] ? lines[kept].begin : lines[kept].end;
    }
    std::string result(text.substr(0, lines.front().begin));
    for (size_t i = 0; i < lines.size() && lines[i].begin < end; ++i) {
        if (out[i]) continue;
        const TextLine& line = lines[i];
        const size_t lineEnd = std::min(line.next, end);
        if (!number[i]) {
            result.append(text, line.begin, lineEnd - line.begin);
            continue;
        }
        // The digits keep their width; the key's case and everything else stay.
        const size_t digits = static_cast<size_t>(line.name.data() - text.data()) + kPrefixLength;
        const size_t width = line.name.size() - kPrefixLength;
        result.append(text, line.begin, digits - line.begin);
        result += number[i]->Text(width);
        result.append(text, digits + width, lineEnd - digits - width);
    }
    edit.text = std::move(result);
    return edit;
}

Edit AddGaugeToFile(std::string_view contents, std::string_view value) {
    return InFile(AddGauge, contents, value);
}

Edit RemoveGaugeFromFile(std::string_view contents, std::string_view value) {
    return InFile(RemoveGauge, contents, value);
}

}  // namespace panel_gauge
