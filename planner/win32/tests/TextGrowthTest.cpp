// Lastora.exe's texts on screens of every scale up to 300 %: each label,
// group caption, radio button and field text of the three windows is its
// 96-dpi text grown by dpi/96, bold where the design is bold, and a field's
// text sits in its field as it does at 96 dpi.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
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
    // Ink for each pixel of the box it spans: how heavy its strokes are.
    double Weight() const { return right > left ? amount / ((right - left) * (bottom - top)) : 0; }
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
    return ink;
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
                const RECT theirs{AtDpi(other->BoundsRect.Left, dpi), AtDpi(other->BoundsRect.Top, dpi),
                                  AtDpi(other->BoundsRect.Left + other->BoundsRect.Width, dpi),
                                  AtDpi(other->BoundsRect.Top + other->BoundsRect.Height, dpi)};
                if (theirs.left > row.left && theirs.top < row.bottom && theirs.bottom > row.top)
                    row.right = std::min(row.right, theirs.left);
            }
            texts[name] = InkOf(Take(program, parent, row));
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
        if (const auto* label = dynamic_cast<const TLabel*>(control); label && label->Style == FontStyle::Bold)
            texts[name].bold = true;
    }
}

// Every text of the main window, the weight settings and the about box at a
// screen of `dpi`.
std::map<std::string, Ink> TextsAt(int dpi) {
    ScreenDpiSetting setting(static_cast<DWORD>(dpi));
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

// The heaviest of the texts that are not bold, as a bold one must stand out from.
double RegularWeight(const std::map<std::string, Ink>& texts) {
    double heaviest = 0;
    for (const auto& [name, ink] : texts)
        if (!ink.bold) heaviest = std::max(heaviest, ink.Weight());
    return heaviest;
}

class TextGrowthTest : public ::testing::TestWithParam<int> {};

// Each text's width within a tenth of its 96-dpi width times the scale; a
// text that is bold at 96 dpi heavier than every regular one; a field's text
// as high in its field as at 96 dpi.
TEST_P(TextGrowthTest, EveryTextIsItsDesignTextGrown) {
    static const std::map<std::string, Ink> at96 = TextsAt(96);
    const int dpi = GetParam();
    const double scale = dpi / 96.0;
    const std::map<std::string, Ink> shown = TextsAt(dpi);
    ASSERT_GE(at96.size(), 20u);
    ASSERT_EQ(shown.size(), at96.size());
    const double regular96 = RegularWeight(at96), regular = RegularWeight(shown);
    for (const auto& [name, small] : at96) {
        SCOPED_TRACE(name);
        const Ink& large = shown.at(name);
        ASSERT_GT(small.width(), 0) << "no text at 96 dpi";
        EXPECT_NEAR(large.width(), small.width() * scale, small.width() * scale * 0.1);
        // (A bold face the system lacks may show regular at every scale.)
        if (small.bold && small.Weight() > regular96 * 1.2) {
            EXPECT_GT(large.Weight(), regular * 1.2) << "bold at 96 dpi only";
        }
        if (small.inField) {
            EXPECT_NEAR(large.middle, small.middle, 0.1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, TextGrowthTest, ::testing::Values(192, 288),
                         [](const auto& dpi) { return std::to_string(dpi.param); });

}  // namespace
