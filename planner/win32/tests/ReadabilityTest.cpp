// Lastora.exe in the setups of users who need larger text or stronger
// contrast: every text in the system's colours whatever the scheme, and
// every window scaled by the screen's dpi with no text cut.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlIds.h"
#include "LastoraProcess.h"
#include "SystemSettings.h"
#include "TestFolder.h"
#include "controls/Contrast.h"
#include "forms/About.h"
#include "forms/MainForm.h"
#include "forms/WeightS.h"

namespace {

const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;

const char* const kMainCaption = "LASTORA version1.0 [Orvanta]";

const char* const kAircraft =
    "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 73000\r\nempty_weight = 43308\r\n"
    "Cargo_Capacity = 11442\r\nFuel_Capacity = 18250\r\n";
const char* const kSettings =
    "[tool_settings]\r\nstart_screen_delay=300\r\n\r\n[settings]\r\nCargo_Weight=5000\r\nFuel_Weight=18250\r\n";

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kYellow = 0xFFFF00;  // the black scheme's hyperlinks
// A line of the form's font at 96 dpi: 11 pixels of character and leading.
constexpr int kTextRow = 13;

// The design's pixels at `dpi`, rounded as MulDiv rounds; a rectangle edge by edge.
int AtDpi(int pixels, int dpi) {
    return MulDiv(pixels, dpi, 96);
}
RECT AtDpi(const Bounds& b, int dpi) {
    return RECT{AtDpi(b.Left, dpi), AtDpi(b.Top, dpi), AtDpi(b.Left + b.Width, dpi), AtDpi(b.Top + b.Height, dpi)};
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A control's own window, or nullptr for one that its box draws.
HWND WindowOf(HWND form, const TForm& design, const TControl& control) {
    return ChildWithId(form, ControlId(design, control));
}

// The window a control stands in: its box's, or the form's.
HWND ParentWindow(HWND form, const TForm& design, const TControl& control) {
    const TControl* parent = design.ParentOf(control);
    return parent ? WindowOf(form, design, *parent) : form;
}

RECT PlaceInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Labels and radio buttons: the texts whose colour the design leaves to the system.
bool PlainText(const TControl& control) {
    if (dynamic_cast<const TRadioButton*>(&control)) return true;
    const auto* label = dynamic_cast<const TLabel*>(&control);
    return label && !label->RedText && !label->IsLink && !label->Caption().empty();
}

class ReadabilityTest : public ::testing::Test {
protected:
    using Check = std::function<void(const TForm& design, HWND form)>;

    // Starts the program and runs `check` on each of its three windows, the
    // dialogs opened from the menu one after the other.
    void CheckEveryWindow(const Check& check) {
        HWND main = nullptr;
        ASSERT_NO_FATAL_FAILURE(main = Start());
        {
            SCOPED_TRACE("main window");
            check(MainFormDesign(), main);
        }
        const auto& menu = MainFormDesign().MainMenu1;
        LastoraProcess::MenuCommand(main, MenuCommandId(menu, "WeightSettings1"));
        HWND weights = program_->WaitForForm(WeightsDesign().Caption);
        ASSERT_NE(weights, nullptr);
        {
            SCOPED_TRACE("weight settings");
            check(WeightsDesign(), weights);
        }
        ASSERT_TRUE(program_->Answer(weights, ControlId(WeightsDesign(), WeightsDesign().Button2)));
        LastoraProcess::MenuCommand(main, MenuCommandId(menu, "About1"));
        HWND about = program_->WaitForForm(AboutDesign().Caption);
        ASSERT_NE(about, nullptr);
        {
            SCOPED_TRACE("about box");
            check(AboutDesign(), about);
        }
    }

    // Starts the program; its main window.
    HWND Start() {
        folder_.Write("Aircraft.cfg", kAircraft);
        folder_.Write("Lastora.cfg", kSettings);
        program_ = std::make_unique<LastoraProcess>(folder_);
        EXPECT_TRUE(program_->Started());
        HWND main =
            program_->Started() ? program_->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs) : nullptr;
        EXPECT_NE(main, nullptr);
        return main;
    }

    // How many pixels of `area` (client coordinates of `window`) have `colour`.
    size_t CountColour(HWND window, const RECT& area, std::uint32_t colour) const {
        size_t count = 0;
        for (std::uint32_t pixel : program_->PictureOf(window, area)) count += (pixel & 0xFFFFFF) == colour;
        return count;
    }

    // Whether `area` shows one colour only: background, no text running into it.
    bool Plain(HWND window, const RECT& area) const {
        const auto pixels = program_->PictureOf(window, area);
        for (std::uint32_t pixel : pixels)
            if ((pixel & 0xFFFFFF) != (pixels.front() & 0xFFFFFF)) return false;
        return true;
    }

    TestFolder folder_;
    std::unique_ptr<LastoraProcess> program_;
};

// In a black scheme every label and radio button shows its text in the
// system's text colour on the system's face, in the main window, the weight
// settings and the about box; the group boxes give up their silver for the
// scheme's face, which their captions and labels need, and the about box's
// link its blue for the scheme's hyperlink colour.
// The scheme is chosen before the program starts: Windows tells running
// programs of a new scheme too, Wine hands it only to those started after.
TEST_F(ReadabilityTest, HighContrastShowsEveryTextInTheSystemColours) {
    ColourScheme scheme(ColourScheme::HighContrastBlack());
    CheckEveryWindow([&](const TForm& design, HWND form) {
        RECT client;
        GetClientRect(form, &client);
        const RECT face{2, client.bottom - 4, 4, client.bottom - 2};
        EXPECT_EQ(CountColour(form, face, kBlack), 4u) << "the window's face is not black";
        if (&design == &MainFormDesign()) {
            const RECT group{4, 100, 6, 102};
            EXPECT_EQ(CountColour(WindowOf(form, design, MainFormDesign().GroupBox1), group, kBlack), 4u)
                << "the cargo group keeps its silver";
        }
        if (&design == &AboutDesign()) {
            const Bounds& b = AboutDesign().Label6.BoundsRect;
            const RECT link{b.Left, b.Top, b.Left + 40, b.Top + kTextRow};
            EXPECT_GE(CountColour(form, link, kYellow), 20u) << "the link is not in the scheme's hyperlink colour";
        }
        for (const TControl* control : design.Controls) {
            if (!PlainText(*control)) continue;
            HWND parent = ParentWindow(form, design, *control);
            if (!parent || !IsWindowVisible(parent)) continue;  // the hidden fuel group
            const Bounds& b = control->BoundsRect;
            const RECT text{b.Left, b.Top, b.Left + 40, b.Top + kTextRow};
            EXPECT_GE(CountColour(parent, text, kWhite), 20u) << control->Name << " shows no text";
        }
    });
}

// How clearly the text in `area` (client coordinates of `window`) stands out
// from its ground: the ground is the colour most of the area has, the text
// the colour that differs most from it.
double TextContrast(const std::vector<std::uint32_t>& pixels) {
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t pixel : pixels) ++counts[pixel & 0xFFFFFF];
    std::uint32_t ground = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) most = count, ground = colour;
    double best = 1;
    // Screen pixels are 0xRRGGBB; the rule takes red in the lowest byte.
    auto swapped = [](std::uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
    for (const auto& entry : counts) best = std::max(best, ContrastRatio(swapped(entry.first), swapped(ground)));
    return best;
}

// In a black scheme every caption and label of the main window, in both
// groups, stands out from its ground at least as clearly as in the usual
// scheme: the groups' silver gives way where the scheme's white would not
// read on it.
TEST_F(ReadabilityTest, HighContrastTextsStandOutAsInTheUsualScheme) {
    const TForm1& f = MainFormDesign();
    // Each text of the main window by name, with its contrast.
    auto measure = [&]() {
        std::map<std::string, double> contrast;
        HWND main = Start();
        if (!main) return contrast;
        // Shows the group a window stands in.
        auto show = [&](HWND window) {
            if (IsWindowVisible(window)) return;
            const bool fuel = window == WindowOf(main, f, f.GroupBox2);
            LastoraProcess::MenuCommand(main, MenuCommandId(f.MainMenu1, fuel ? "LoadFuel1" : "LoadCargo1"));
            EXPECT_TRUE(program_->WaitFor("the other group", [&] { return IsWindowVisible(window) != FALSE; }));
        };
        for (const TGroupBox* group : {&f.GroupBox1, &f.GroupBox2}) {
            HWND box = WindowOf(main, f, *group);
            show(box);
            contrast[group->Name] = TextContrast(program_->PictureOf(box, RECT{8, 0, 48, kTextRow}));
        }
        for (const TControl* control : f.Controls) {
            HWND parent = ParentWindow(main, f, *control);
            if (!PlainText(*control) || !parent) continue;
            show(parent);
            const Bounds& b = control->BoundsRect;
            contrast[control->Name] =
                TextContrast(program_->PictureOf(parent, RECT{b.Left, b.Top, b.Left + 40, b.Top + kTextRow}));
        }
        program_.reset();
        return contrast;
    };
    const std::map<std::string, double> usual = measure();
    ColourScheme scheme(ColourScheme::HighContrastBlack());
    const std::map<std::string, double> black = measure();
    ASSERT_EQ(black.size(), usual.size());
    EXPECT_GE(usual.size(), 8u);  // two captions, two labels, two radio buttons, two weight names
    for (const auto& [name, ratio] : usual) {
        EXPECT_GE(ratio, 3.0) << name << " in the usual scheme";
        EXPECT_GE(black.at(name), ratio) << name << " reads less clearly in the black scheme";
    }
}

// A scheme whose pairs each read but would not read crossed: light window
// text on a dark window, dark button text on a light face. Every caption and
// label of the three windows stands out from its ground, the groups' silver
// too (the window text, light, does not read on it: the face's pair takes over).
TEST_F(ReadabilityTest, ACustomSchemeKeepsEachTextWithItsGround) {
    ColourScheme scheme({{COLOR_WINDOWTEXT, RGB(255, 255, 224)},
                         {COLOR_WINDOW, RGB(0, 0, 96)},
                         {COLOR_BTNFACE, RGB(236, 233, 216)},
                         {COLOR_BTNTEXT, RGB(0, 0, 0)}});
    CheckEveryWindow([&](const TForm& design, HWND form) {
        for (const TControl* control : design.Controls) {
            HWND parent = ParentWindow(form, design, *control);
            if (!parent || !IsWindowVisible(parent)) continue;  // the hidden fuel group
            if (dynamic_cast<const TGroupBox*>(control)) {
                EXPECT_GE(TextContrast(program_->PictureOf(WindowOf(form, design, *control), RECT{8, 0, 48, kTextRow})),
                          4.5)
                    << control->Name << "'s caption";
            } else if (PlainText(*control)) {
                const Bounds& b = control->BoundsRect;
                EXPECT_GE(TextContrast(program_->PictureOf(parent, RECT{b.Left, b.Top, b.Left + 40, b.Top + kTextRow})),
                          4.5)
                    << control->Name;
            }
        }
    });
}

// At every scale Windows offers up to 300 % every
// window and control takes its design place times dpi/96, and no label's
// text runs into the control beside it or out of its window; radio buttons
// show their text whole.
class DpiTest : public ReadabilityTest, public ::testing::WithParamInterface<int> {};

TEST_P(DpiTest, WindowsScaleByTheScreenDpiWithNoTextCut) {
    const int dpi = GetParam();
    ScreenDpiSetting setting(static_cast<DWORD>(dpi));
    CheckEveryWindow([&](const TForm& design, HWND form) {
        RECT size;
        if (design.Border == BorderStyle::Sizeable) {
            GetWindowRect(form, &size);
            OffsetRect(&size, -size.left, -size.top);
        } else {
            GetClientRect(form, &size);
        }
        EXPECT_EQ(size.right, AtDpi(design.BoundsRect.Width, dpi));
        EXPECT_EQ(size.bottom, AtDpi(design.BoundsRect.Height, dpi));
        // Whole on the screen, and within 1280 x 720 design pixels: a
        // 1920 x 1080 screen at 150 %, a 3840 x 2160 one at 300 %.
        RECT placed;
        GetWindowRect(form, &placed);
        EXPECT_GE(placed.left, 0);
        EXPECT_GE(placed.top, 0);
        EXPECT_LE(placed.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(placed.bottom, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_LE(placed.right - placed.left, AtDpi(1280, dpi));
        EXPECT_LE(placed.bottom - placed.top, AtDpi(720, dpi));

        for (const TControl* control : design.Controls) {
            HWND parent = ParentWindow(form, design, *control);
            if (!parent || !IsWindowVisible(parent) || !control->Visible()) continue;
            const RECT wanted = AtDpi(control->BoundsRect, dpi);
            HWND window = WindowOf(form, design, *control);
            const bool label = dynamic_cast<const TLabel*>(control) != nullptr;
            if (window && !label && control->Alignment == Align::None) {
                EXPECT_EQ(Describe(PlaceInParent(window)), Describe(wanted)) << control->Name;
            }
            if (label && window) {
                const RECT place = PlaceInParent(window);
                EXPECT_EQ(place.left, wanted.left) << control->Name;
                EXPECT_EQ(place.top, wanted.top) << control->Name;
            }
            if (!PlainText(*control) && !label) continue;
            // Where its text must have ended: a label's, before the next
            // control to its right in its row or its box's frame; a radio
            // button's, inside its own window.
            RECT row{wanted.left, wanted.top, wanted.right, wanted.top + AtDpi(kTextRow, dpi)};
            int limit = row.right;
            if (label) {
                RECT client;
                GetClientRect(parent, &client);
                limit = client.right - 2;  // inside a box's frame
                for (const TControl* other : design.Controls) {
                    if (other == control || design.ParentOf(*other) != design.ParentOf(*control) || !other->Visible())
                        continue;
                    RECT theirs = AtDpi(other->BoundsRect, dpi);
                    if (dynamic_cast<const TLabel*>(other)) theirs.bottom = theirs.top + AtDpi(kTextRow, dpi);
                    if (theirs.left > row.left && theirs.top < row.bottom && theirs.bottom > row.top)
                        limit = std::min<int>(limit, theirs.left);
                }
                if (window) {
                    EXPECT_LE(PlaceInParent(window).right, limit) << control->Name << " is cut";
                }
            } else {
                row.bottom = wanted.bottom;
            }
            const RECT edge{limit - 2, row.top, limit, row.bottom};
            EXPECT_TRUE(Plain(parent, edge)) << control->Name << "'s text runs into " << Describe(edge);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Dpi, DpiTest, ::testing::Values(96, 120, 144, 168, 192, 216, 240, 288),
                         [](const auto& dpi) { return std::to_string(dpi.param); });

// Only the control with the focus looks focused: a preset box left behind
// shows no selected text, and a push button wears the default frame only
// while it holds the focus (the windows have no default button).
TEST_F(ReadabilityTest, OnlyTheFocusedControlLooksFocused) {
    HWND main = Start();
    ASSERT_NE(main, nullptr);
    const TForm1& f = MainFormDesign();
    HWND field = FindWindowExA(WindowOf(main, f, f.ComboBox1), nullptr, "Edit", nullptr);
    ASSERT_NE(field, nullptr);
    auto selected = [&] {
        const LRESULT range = SendMessageA(field, EM_GETSEL, 0, 0);
        return static_cast<int>(HIWORD(range)) - static_cast<int>(LOWORD(range));
    };
    HWND barrier = WindowOf(main, f, f.Image1);
    EXPECT_EQ(selected(), 0) << "the preset box shows a selection before it had the focus";
    // Tab into the box and type: the completed rest is selected while typing.
    ASSERT_TRUE(program_->Press(main, {VK_TAB, 'F'}));
    ASSERT_TRUE(program_->WaitForText(WindowOf(main, f, f.ComboBox1), "Full Load"));
    EXPECT_GT(selected(), 0);
    ASSERT_TRUE(program_->Press(main, {VK_TAB}));
    ASSERT_TRUE(program_->Handled(barrier));
    EXPECT_EQ(GetDlgCtrlID(program_->Focus()), ControlId(f, f.ScrollBar1));
    EXPECT_EQ(selected(), 0) << "the preset box keeps its selection without the focus";

    const TForm5& w = WeightsDesign();
    LastoraProcess::MenuCommand(main, MenuCommandId(f.MainMenu1, "WeightSettings1"));
    HWND weights = program_->WaitForForm(w.Caption);
    ASSERT_NE(weights, nullptr);
    HWND cancel = WindowOf(weights, w, w.Button2);
    auto framed = [](HWND button) { return (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
    // Tab order: the four fields, OK, Cancel.
    ASSERT_TRUE(program_->Press(weights, {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB}));
    ASSERT_TRUE(program_->Handled(WindowOf(weights, w, w.Bevel1)));
    ASSERT_EQ(program_->Focus(), cancel);
    EXPECT_TRUE(framed(cancel)) << "the focused button shows that Enter presses it";
    LastoraProcess::ClickAt(WindowOf(weights, w, w.SpinEdit1), 5, 5);
    ASSERT_TRUE(program_->Handled(WindowOf(weights, w, w.Bevel1)));
    EXPECT_EQ(program_->Focus(), WindowOf(weights, w, w.SpinEdit1));
    for (const TButton* button : {&w.Button1, &w.Button2, &w.Button3})
        EXPECT_FALSE(framed(WindowOf(weights, w, *button))) << button->Caption << " wears the default frame";
}

}  // namespace
