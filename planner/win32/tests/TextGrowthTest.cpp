// Lastora.exe's texts on screens of every scale up to 300 %, with the test
// prefix's stand-in for the bitmap face's twin and without it: each label,
// group caption, radio button and field text of the three windows is its
// 96-dpi text grown by dpi/96, bold where the design is bold, a field's
// text sits in its field as it does at 96 dpi, and each label's words stand
// whole and apart as they do at 96 dpi.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlIds.h"
#include "LastoraProcess.h"
#include "SystemSettings.h"
#include "TestFiles.h"
#include "TestFolder.h"
#include "forms/About.h"
#include "forms/MainForm.h"
#include "forms/WeightS.h"

namespace {

// A line of the form's font at 96 dpi, with room below for descenders.
constexpr int kTextRow = 16;

int AtDpi(int pixels, int dpi) {
    return MulDiv(pixels, dpi, 96);
}

// Where a text's ink lies in a picture, and how much of it there is.
struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive; empty: no ink
    double amount = 0;                             // pixels, each by how far it stands from the ground
    int width() const { return right - left; }
    // The ink's middle row as a share of the picture's height.
    double middle = 0;
    bool inField = false;
    bool bold = false;
    bool formFace = true;  // in the form's face, not one a label names
    // How wide its strokes are: the mean length of its rows' runs of ink.
    double stroke = 0;
    std::string text{};           // a label's line
    std::vector<bool> columns{};  // a label's columns from the ink's left, whether each holds ink
};

// A picture as the screen shows it, with its ground: the colour most of it has.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t ground = 0;
};

Picture Take(const LastoraProcess& program, HWND window, const RECT& area) {
    Picture picture{area.right - area.left, area.bottom - area.top, program.PictureOf(window, area), 0};
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t& pixel : picture.rgb) ++counts[pixel &= 0xFFFFFFu];
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) most = count, picture.ground = colour;
    return picture;
}

// How far a pixel stands from the ground, 0 to 255: the largest of its channels' distances.
int Distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return most;
}

// A pixel is ink when it stands clearly from the ground: more than a group
// box's etched frame (grey and white on silver) does.
constexpr int kInkDistance = 96;

// The ink of the columns from `fromColumn` on.
Ink InkOf(const Picture& picture, int fromColumn = 0) {
    Ink ink{picture.width, picture.height, 0, 0, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = fromColumn; x < picture.width; ++x) {
            const int distance = Distance(picture.rgb[static_cast<std::size_t>(y * picture.width + x)], picture.ground);
            if (distance <= kInkDistance) continue;
            ink.amount += distance / 255.0;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
        }
    if (ink.right == 0) return Ink{};
    ink.middle = (ink.top + ink.bottom) / 2.0 / picture.height;
    ink.columns.assign(static_cast<std::size_t>(ink.width()), false);
    int runs = 0, inked = 0;
    for (int y = ink.top; y < ink.bottom; ++y) {
        bool inRun = false;
        for (int x = ink.left; x < ink.right; ++x) {
            const bool here =
                Distance(picture.rgb[static_cast<std::size_t>(y * picture.width + x)], picture.ground) > kInkDistance;
            if (here) ink.columns[static_cast<std::size_t>(x - ink.left)] = true, ++inked;
            runs += here && !inRun;
            inRun = here;
        }
    }
    ink.stroke = runs ? static_cast<double>(inked) / runs : 0;
    return ink;
}

// The runs of columns without ink between a line's letters, left to right:
// where each starts and how wide it is.
struct Gap {
    int at = 0, width = 0;
};
std::vector<Gap> GapsOf(const std::vector<bool>& columns) {
    std::vector<Gap> gaps;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
        if (columns[static_cast<std::size_t>(x)]) continue;
        if (!gaps.empty() && gaps.back().at + gaps.back().width == x)
            ++gaps.back().width;
        else
            gaps.push_back({x, 1});
    }
    return gaps;
}

// A line's words as its ink shows them: split at its widest gaps, one for
// each space of its text, and each word's share of the line's width. A
// word broken in two or two words run together show as a gap inside a word
// as wide as one between words, or as words of other shares.
struct Words {
    std::vector<double> shares;
    int narrowestBetween = 0;  // the narrowest gap taken for a space
    int widestWithin = 0;      // the widest gap left inside a word
};
Words WordsOf(const Ink& ink) {
    const auto spaces = static_cast<std::size_t>(std::count(ink.text.begin(), ink.text.end(), ' '));
    std::vector<Gap> gaps = GapsOf(ink.columns);
    std::stable_sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.width > b.width; });
    Words words;
    if (gaps.size() < spaces) return words;
    std::vector<Gap> between(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(spaces));
    words.narrowestBetween = between.empty() ? 0 : between.back().width;
    words.widestWithin = gaps.size() > spaces ? gaps[spaces].width : 0;
    std::sort(between.begin(), between.end(), [](const Gap& a, const Gap& b) { return a.at < b.at; });
    int start = 0;
    between.push_back({ink.width(), 0});
    for (const Gap& gap : between) {
        words.shares.push_back(static_cast<double>(gap.at - start) / ink.width());
        start = gap.at + gap.width;
    }
    return words;
}

// A radio button's text: the ink after the first run of inked columns (its circle).
Ink TextBesideMark(const Picture& picture) {
    const Ink all = InkOf(picture);
    int x = all.left;
    const auto inked = [&](int column) {
        for (int y = 0; y < picture.height; ++y)
            if (Distance(picture.rgb[static_cast<std::size_t>(y * picture.width + column)], picture.ground) >
                kInkDistance)
                return true;
        return false;
    };
    while (x < picture.width && inked(x)) ++x;
    return InkOf(picture, x);
}

HWND WindowOf(HWND form, const TForm& design, const TControl& control) {
    return ChildWithId(form, ControlId(design, control));
}

// The window a control stands in: its box's, or the form's.
HWND ParentWindow(HWND form, const TForm& design, const TControl& control) {
    const TControl* parent = design.ParentOf(control);
    return parent ? WindowOf(form, design, *parent) : form;
}

// Every text of a window by its control's name: the labels (in the row
// where the design puts them, up to the next control to their right), the
// group captions, the radio buttons' and the fields' texts.
void MeasureTexts(const LastoraProcess& program, const TForm& design, HWND form, int dpi,
                  std::map<std::string, Ink>& texts) {
    for (const TControl* control : design.Controls) {
        HWND parent = ParentWindow(form, design, *control);
        if (!parent || !IsWindowVisible(parent) || !control->Visible()) continue;
        HWND window = WindowOf(form, design, *control);
        const std::string name = design.Caption + "." + control->Name;
        const Bounds& b = control->BoundsRect;
        if (const auto* label = dynamic_cast<const TLabel*>(control)) {
            if (label->Caption().empty()) continue;
            RECT client;
            GetClientRect(parent, &client);
            RECT row{AtDpi(b.Left, dpi), AtDpi(b.Top, dpi), client.right - 2,
                     std::min<LONG>(client.bottom, AtDpi(b.Top + kTextRow, dpi))};
            for (const TControl* other : design.Controls) {
                if (other == control || design.ParentOf(*other) != design.ParentOf(*control) || !other->Visible())
                    continue;
                RECT theirs{AtDpi(other->BoundsRect.Left, dpi), AtDpi(other->BoundsRect.Top, dpi),
                            AtDpi(other->BoundsRect.Left + other->BoundsRect.Width, dpi),
                            AtDpi(other->BoundsRect.Top + other->BoundsRect.Height, dpi)};
                // A label sized to its text is designed without a size: its row.
                if (dynamic_cast<const TLabel*>(other)) theirs.bottom = theirs.top + AtDpi(kTextRow, dpi);
                if (theirs.left > row.left && theirs.top < row.bottom && theirs.bottom > row.top)
                    row.right = std::min(row.right, theirs.left);
            }
            texts[name] = InkOf(Take(program, parent, row));
            // A label drawn by its box has no window; its line is the design's.
            texts[name].text = window ? Text(window) : label->Caption();
        } else if (dynamic_cast<const TGroupBox*>(control)) {
            RECT client;
            GetClientRect(window, &client);
            texts[name] = InkOf(Take(program, window, RECT{2, 0, client.right - 2, AtDpi(kTextRow - 2, dpi)}));
        } else if (dynamic_cast<const TRadioButton*>(control)) {
            RECT client;
            GetClientRect(window, &client);
            texts[name] = TextBesideMark(Take(program, window, client));
        } else if (window) {
            // A field: the edit window itself, or the one inside a spin edit
            // or preset box, at the whole height of its control.
            HWND field = window;
            char kind[16] = "";
            GetClassNameA(window, kind, sizeof kind);
            if (lstrcmpiA(kind, "Edit") != 0) field = FindWindowExA(window, nullptr, "Edit", nullptr);
            if (!field || !IsWindowVisible(field)) continue;
            RECT client, edit;
            GetClientRect(window, &client);
            GetClientRect(field, &edit);
            MapWindowPoints(field, window, reinterpret_cast<POINT*>(&edit), 2);
            texts[name] = InkOf(Take(program, window, RECT{edit.left, client.top, edit.right, client.bottom}));
            texts[name].inField = true;
        }
        if (const auto* label = dynamic_cast<const TLabel*>(control)) {
            texts[name].bold = label->Style == FontStyle::Bold;
            texts[name].formFace = label->FontName.empty();
        }
    }
}

// Every text of the main window, the weight settings and the about box at a
// screen of `dpi`, on a system with the twin of the form's face or without.
std::map<std::string, Ink> TextsAt(int dpi, bool twin = true) {
    ScreenDpiSetting setting(static_cast<DWORD>(dpi));
    std::unique_ptr<WithoutFontSubstitute> withoutTwin;
    if (!twin) withoutTwin = std::make_unique<WithoutFontSubstitute>("Microsoft Sans Serif");
    std::map<std::string, Ink> texts;
    TestFolder folder;
    folder.Write("Aircraft.cfg", kPlainAircraft);
    folder.Write("Lastora.cfg", kPlainSettings);
    LastoraProcess program(folder);
    HWND main = program.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
    if (!main) return texts;
    MeasureTexts(program, MainFormDesign(), main, dpi, texts);
    const auto& menu = MainFormDesign().MainMenu1;
    LastoraProcess::MenuCommand(main, MenuCommandId(menu, "WeightSettings1"));
    if (HWND weights = program.WaitForForm(WeightsDesign().Caption)) {
        MeasureTexts(program, WeightsDesign(), weights, dpi, texts);
        EXPECT_TRUE(program.Answer(weights, ControlId(WeightsDesign(), WeightsDesign().Button2)));
    }
    LastoraProcess::MenuCommand(main, MenuCommandId(menu, "About1"));
    if (HWND about = program.WaitForForm(AboutDesign().Caption))
        MeasureTexts(program, AboutDesign(), about, dpi, texts);
    return texts;
}

// The widest strokes of the form's texts that are not bold, as a bold one
// must stand out from; a field's text may stand selected, in a block of ink.
double RegularStroke(const std::map<std::string, Ink>& texts) {
    double widest = 0;
    for (const auto& [name, ink] : texts)
        if (!ink.bold && ink.formFace && !ink.inField) widest = std::max(widest, ink.stroke);
    return widest;
}

// A screen's dpi, and whether the system has the twin of the form's face
// (here the test prefix's stand-in for it).
struct Screen {
    int dpi;
    bool twin;
};
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.dpi << " dpi" << (screen.twin ? "" : " without the twin");
}

class TextGrowthTest : public ::testing::TestWithParam<Screen> {};

// Each text's width within a tenth of its 96-dpi width times the scale (down
// to 15 % narrower); the form's bold text with wider strokes than every regular text of its face; a field's text
// as high in its field as at 96 dpi; a label's words as at 96 dpi: no gap
// inside a word as wide as one between words, each word its share of the
// line within a twentieth.
TEST_P(TextGrowthTest, EveryTextIsItsDesignTextGrown) {
    static const std::map<std::string, Ink> at96 = TextsAt(96);
    const int dpi = GetParam().dpi;
    const double scale = dpi / 96.0;
    const std::map<std::string, Ink> shown = TextsAt(dpi, GetParam().twin);
    ASSERT_GE(at96.size(), 20u);
    ASSERT_EQ(shown.size(), at96.size());
    const double regular96 = RegularStroke(at96), regular = RegularStroke(shown);
    for (const auto& [name, small] : at96) {
        SCOPED_TRACE(name + " \"" + small.text + "\"");
        const Ink& large = shown.at(name);
        ASSERT_GT(small.width(), 0) << "no text at 96 dpi";
        // Each line keeps its own face's spacing: one of capitals spaces up to
        // an eighth closer than in the bitmap face it was designed in.
        EXPECT_LE(large.width(), small.width() * scale * 1.1);
        EXPECT_GE(large.width(), small.width() * scale * 0.85);
        if (small.bold && small.formFace) {
            ASSERT_GT(small.stroke, regular96 * 1.25) << "not bold at 96 dpi";
            EXPECT_GT(large.stroke, regular * 1.25) << "bold at 96 dpi only";
        }
        if (small.inField) {
            EXPECT_NEAR(large.middle, small.middle, 0.1);
        }
        if (small.text.find(' ') == std::string::npos) continue;
        ASSERT_EQ(large.text, small.text);
        const Words designed = WordsOf(small), set = WordsOf(large);
        ASSERT_GT(designed.narrowestBetween, designed.widestWithin) << "words run together at 96 dpi";
        EXPECT_GT(set.narrowestBetween, set.widestWithin) << "a gap inside a word as wide as one between words";
        ASSERT_EQ(set.shares.size(), designed.shares.size());
        for (std::size_t word = 0; word < set.shares.size(); ++word)
            EXPECT_NEAR(set.shares[word], designed.shares[word], 0.05) << "word " << word << " is not whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, TextGrowthTest,
                         ::testing::Values(Screen{168, true}, Screen{192, true}, Screen{216, true}, Screen{240, true},
                                           Screen{288, true}, Screen{168, false}, Screen{192, false},
                                           Screen{216, false}, Screen{240, false}, Screen{288, false}),
                         [](const auto& screen) {
                             return std::to_string(screen.param.dpi) + (screen.param.twin ? "" : "WithoutTwin");
                         });

}  // namespace
