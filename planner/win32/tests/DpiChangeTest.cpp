// Lastora.exe on a Windows where each screen has its own dpi: a window told
// of a new dpi (WM_DPICHANGED) lays itself out again, and is then, control by
// control, the window started at that dpi: each control's place and size
// within two pixels, its text, the ink of its text and its pictures those of
// that dpi. So for the main window, the weight settings and the about box
// open at the time, and the splash screen, from 96 to 192 dpi and back, and
// from 144 to 288 dpi and back.
//
// What Windows does and Wine does not: Windows 10 (from 1703) gives each
// screen its own dpi, and a per-monitor (version 2) program's top-level
// window the dpi of the screen it stands on. When the window moves to a
// screen of another scale, or the user changes the scale of its screen
// (also a screen plugged in or out, a remote session), Windows first asks
// the window the size it wants at the new dpi (WM_GETDPISCALEDSIZE), then
// draws its title bar, menu bar and frame at the new dpi and sends it
// WM_DPICHANGED: the new dpi in both words of wParam, and in lParam a
// rectangle (screen coordinates) of that size, placed where the window stays
// on that screen. Windows scales the system's message boxes by itself.
// Wine has one dpi for every screen and every window, the one a program
// reads at its start, and never sends the message. So the test sends it: the
// rectangle it suggests is the one Windows would for a window whose frame
// stays as it is (Wine draws every frame at the start's dpi), around the
// client area a start at the new dpi has; on Windows the frame grows with
// the dpi, and the window's own answer to WM_GETDPISCALEDSIZE gives it the
// outer size of a start there. A window laid out again must then match
// the window started at that dpi inside its frame.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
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
#include "forms/StartScreen.h"
#include "forms/WeightS.h"

namespace {

constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, from Windows 8.1's headers
// How far a control may stand from where a start at the dpi puts it.
constexpr int kSlack = 2;
// A line of the form's font at 96 dpi, with room below for descenders.
constexpr int kTextRow = 16;

const char* const kMainCaption = "LASTORA version1.0 [Orvanta]";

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

bool Near(const RECT& a, const RECT& b) {
    return std::abs(a.left - b.left) <= kSlack && std::abs(a.top - b.top) <= kSlack &&
           std::abs(a.right - b.right) <= kSlack && std::abs(a.bottom - b.bottom) <= kSlack;
}

RECT PlaceInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Where a text's ink lies in a picture of its area, and how much of it
// there is: the pixels that stand clearly from the area's ground (the
// colour most of it has), each by how far.
struct Ink {
    RECT box{};  // empty: no ink
    double amount = 0;
    bool placed = true;  // false: only its size counts, not where it starts
};

int Distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return most;
}

// A pixel is ink when it stands clearly from the ground: more than a group
// box's etched frame (grey and white on silver) does.
constexpr int kInkDistance = 96;

// A picture of a text's area, with its ground.
struct TextPicture {
    const std::vector<std::uint32_t>& pixels;
    int width, height;
    std::uint32_t ground = 0;

    TextPicture(const std::vector<std::uint32_t>& shown, int columns)
        : pixels(shown), width(columns), height(columns > 0 ? static_cast<int>(shown.size()) / columns : 0) {
        std::map<std::uint32_t, int> counts;
        for (std::uint32_t pixel : pixels) ++counts[pixel & 0xFFFFFF];
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) most = count, ground = colour;
    }
    int DistanceAt(int x, int y) const {
        return Distance(pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF, ground);
    }
    // The ink of the columns from `fromColumn` on.
    Ink InkFrom(int fromColumn = 0) const {
        Ink ink;
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = fromColumn; x < width; ++x) {
                const int distance = DistanceAt(x, y);
                if (distance <= kInkDistance) continue;
                ink.amount += distance / 255.0;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
            }
        if (box.right > 0) ink.box = box;
        return ink;
    }
};

// A radio button's text: the ink after its mark, the first run of columns
// that show anything but the ground (its ring is lighter than ink). Wine
// draws the mark for the dpi the program started at, Windows for the
// window's: the text's size is compared, not where it starts.
Ink TextBesideMark(const TextPicture& picture) {
    const auto marked = [&](int column) {
        for (int y = 0; y < picture.height; ++y)
            if (picture.DistanceAt(column, y) > 24) return true;
        return false;
    };
    int x = 0;
    while (x < picture.width && !marked(x)) ++x;
    while (x < picture.width && marked(x)) ++x;
    Ink text = picture.InkFrom(x);
    text.placed = false;
    return text;
}

// How one control of a window shows.
struct Look {
    bool windowed = false;
    RECT place{};      // in its parent's client area
    std::string text;  // its window's text
    Ink ink;           // of its text
    int pictureWidth = 0;
    std::vector<std::uint32_t> picture;  // a picture or bar: what it shows
};

struct WindowLook {
    SIZE client{};
    std::map<std::string, Look> controls;
};

// The window a control stands in: its box's, or the form's.
HWND ParentWindow(HWND form, const TForm& design, const TControl& control) {
    const TControl* parent = design.ParentOf(control);
    return parent ? ChildWithId(form, ControlId(design, *parent)) : form;
}

// A label's row in its parent at `dpi`: from its place to the next control
// to its right in the row, or to the parent's edge.
RECT LabelRow(HWND parent, const TForm& design, const TControl& label, int dpi) {
    RECT client;
    GetClientRect(parent, &client);
    const RECT place = AtDpi(label.BoundsRect, dpi);
    RECT row{place.left, place.top, client.right - 2, std::min<LONG>(client.bottom, place.top + AtDpi(kTextRow, dpi))};
    for (const TControl* other : design.Controls) {
        if (other == &label || design.ParentOf(*other) != design.ParentOf(label) || !other->Visible()) continue;
        const RECT theirs = AtDpi(other->BoundsRect, dpi);
        if (theirs.left > row.left && theirs.top < row.bottom && theirs.bottom > row.top)
            row.right = std::min(row.right, theirs.left);
    }
    return row;
}

// Every control of a window that shows, as a window at `dpi` shows it.
WindowLook LookOf(const LastoraProcess& program, const TForm& design, HWND form, int dpi) {
    WindowLook look;
    RECT client;
    GetClientRect(form, &client);
    look.client = SIZE{client.right, client.bottom};
    for (const TControl* control : design.Controls) {
        HWND parent = ParentWindow(form, design, *control);
        if (!parent || !IsWindowVisible(parent) || !control->Visible()) continue;
        Look& seen = look.controls[control->Name];
        HWND window = ChildWithId(form, ControlId(design, *control));
        RECT area{};
        HWND shownIn = window;
        if (window) {
            seen.windowed = true;
            seen.place = PlaceInParent(window);
            seen.text = Text(window);
            GetClientRect(window, &area);
        }
        if (dynamic_cast<const TLabel*>(control)) {
            shownIn = parent;
            area = LabelRow(parent, design, *control, dpi);
        } else if (dynamic_cast<const TGroupBox*>(control)) {
            area.bottom = std::min<LONG>(area.bottom, AtDpi(kTextRow - 2, dpi));
        } else if (dynamic_cast<const TPanel*>(control) || dynamic_cast<const TBevel*>(control) ||
                   dynamic_cast<const TScrollBar*>(control) || !window) {
            continue;  // nothing of their own to read, or their children's
        }
        if (dynamic_cast<const TComboBox*>(control)) {
            // Its text part, not the list it drops.
            RECT field{};
            if (HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr)) {
                GetWindowRect(edit, &field);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&field), 2);
                area.bottom = field.bottom + 2;
            }
        }
        if (area.right <= area.left || area.bottom <= area.top) continue;
        const std::vector<std::uint32_t> pixels = program.PictureOf(shownIn, area);
        const int width = area.right - area.left;
        if (dynamic_cast<const TImage*>(control) || dynamic_cast<const TGauge*>(control)) {
            seen.pictureWidth = width;
            seen.picture = pixels;
            for (std::uint32_t& pixel : seen.picture) pixel &= 0xFFFFFF;
        } else if (dynamic_cast<const TRadioButton*>(control)) {
            seen.ink = TextBesideMark(TextPicture(pixels, width));
        } else {
            seen.ink = TextPicture(pixels, width).InkFrom();
        }
    }
    return look;
}

// The share of the pixels two pictures of one size hold apart by more than
// a blend of neighbouring colours would.
double DifferingShare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += Distance(a[i], b[i]) > 64;
    return a.empty() ? 0 : static_cast<double>(differ) / static_cast<double>(a.size());
}

void ExpectSameLook(const WindowLook& relaid, const WindowLook& started, const std::string& window) {
    SCOPED_TRACE(window);
    EXPECT_NEAR(relaid.client.cx, started.client.cx, kSlack) << "the client area's width";
    EXPECT_NEAR(relaid.client.cy, started.client.cy, kSlack) << "the client area's height";
    ASSERT_EQ(relaid.controls.size(), started.controls.size());
    for (const auto& [name, want] : started.controls) {
        SCOPED_TRACE(name);
        ASSERT_EQ(relaid.controls.count(name), 1u) << "not shown";
        const Look& got = relaid.controls.at(name);
        EXPECT_EQ(got.windowed, want.windowed);
        if (want.windowed) {
            EXPECT_TRUE(Near(got.place, want.place))
                << "at " << Describe(got.place) << ", started at " << Describe(want.place);
            EXPECT_EQ(got.text, want.text);
        }
        RECT inked = got.ink.box;
        if (!want.ink.placed) OffsetRect(&inked, want.ink.box.left - inked.left, 0);
        EXPECT_TRUE(Near(inked, want.ink.box))
            << "its text's ink at " << Describe(got.ink.box) << ", started at " << Describe(want.ink.box);
        EXPECT_NEAR(got.ink.amount, want.ink.amount, want.ink.amount * 0.1 + 2) << "its text's ink";
        if (!want.picture.empty()) {
            ASSERT_EQ(got.pictureWidth, want.pictureWidth) << "its picture's width";
            ASSERT_EQ(got.picture.size(), want.picture.size()) << "its picture's size";
            EXPECT_LE(DifferingShare(got.picture, want.picture), 0.01) << "its picture differs";
        }
    }
}

// A rectangle in the program's memory, where a message's pointer must point
// (Windows and Wine carry no such memory of this message between processes).
class RemoteRect {
public:
    explicit RemoteRect(DWORD processId)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId)),
          memory_(process_ ? VirtualAllocEx(process_, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE) : nullptr) {}
    ~RemoteRect() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteRect(const RemoteRect&) = delete;
    RemoteRect& operator=(const RemoteRect&) = delete;

    LPARAM Holding(const RECT& rect) const {
        if (!memory_ || !WriteProcessMemory(process_, memory_, &rect, sizeof rect, nullptr)) return 0;
        return reinterpret_cast<LPARAM>(memory_);
    }

private:
    HANDLE process_;
    void* memory_;
};

// Tells a window of the program that its dpi is now `dpi`, as Windows would,
// with the rectangle Windows would suggest for a frame that stays as it is
// (Wine's): the window's own frame around `client`, where it stands.
::testing::AssertionResult SendDpiChange(const LastoraProcess& program, HWND form, int dpi, SIZE client) {
    RECT outer, inner;
    GetWindowRect(form, &outer);
    GetClientRect(form, &inner);
    const RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left - inner.right) + client.cx,
                         outer.top + (outer.bottom - outer.top - inner.bottom) + client.cy};
    RemoteRect remote(program.Id());
    const LPARAM rect = remote.Holding(suggested);
    if (!rect) return ::testing::AssertionFailure() << "cannot write into the program's memory";
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(form, kDpiChanged, MAKEWPARAM(dpi, dpi), rect, SMTO_NORMAL, LastoraProcess::kTimeoutMs,
                             &ignored))
        return ::testing::AssertionFailure() << "the window did not answer WM_DPICHANGED";
    return ::testing::AssertionSuccess();
}

// The looks of the three windows (and the splash screen's) at one dpi.
struct Looks {
    WindowLook main, weights, about, splash;
};

const TForm2& SplashDesign() {
    static const TForm2 form;
    return form;
}

void WriteFiles(TestFolder& folder, int splashMs) {
    folder.Write("Aircraft.cfg", kPlainAircraft);
    folder.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=" + std::to_string(splashMs) +
                                    "\r\n\r\n[settings]\r\nCargo_Weight=5000\r\nFuel_Weight=18250\r\n");
}

HWND OpenDialog(const LastoraProcess& program, HWND main, const char* command, const std::string& caption) {
    LastoraProcess::MenuCommand(main, MenuCommandId(MainFormDesign().MainMenu1, command));
    return program.WaitForForm(caption);
}

// The windows of a program started at `dpi`.
Looks StartedAt(int dpi) {
    ScreenDpiSetting setting(static_cast<DWORD>(dpi));
    Looks looks;
    {
        TestFolder folder;
        WriteFiles(folder, 600000);
        LastoraProcess program(folder);
        if (HWND splash = program.WaitForForm("Lastora", LastoraProcess::kStartTimeoutMs))
            looks.splash = LookOf(program, SplashDesign(), splash, dpi);
    }
    TestFolder folder;
    WriteFiles(folder, 300);
    LastoraProcess program(folder);
    HWND main = program.WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
    if (!main) return looks;
    looks.main = LookOf(program, MainFormDesign(), main, dpi);
    if (HWND weights = OpenDialog(program, main, "WeightSettings1", WeightsDesign().Caption)) {
        looks.weights = LookOf(program, WeightsDesign(), weights, dpi);
        EXPECT_TRUE(program.Answer(weights, ControlId(WeightsDesign(), WeightsDesign().Button2)));
    }
    if (HWND about = OpenDialog(program, main, "About1", AboutDesign().Caption)) {
        looks.about = LookOf(program, AboutDesign(), about, dpi);
        EXPECT_TRUE(program.Answer(about, ControlId(AboutDesign(), AboutDesign().Button1)));
    }
    return looks;
}

const Looks& StartedAtCached(int dpi) {
    static std::map<int, Looks> started;
    auto found = started.find(dpi);
    if (found == started.end()) found = started.emplace(dpi, StartedAt(dpi)).first;
    return found->second;
}

class DpiChangeTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// The splash screen shows while the program starts: told of the new dpi,
// it is the splash screen of a start there.
TEST_P(DpiChangeTest, TheSplashScreenIsLaidOutAgain) {
    const auto [from, to] = GetParam();
    const Looks& there = StartedAtCached(to);
    ASSERT_GT(there.splash.client.cx, 0);
    ScreenDpiSetting setting(static_cast<DWORD>(from));
    TestFolder folder;
    WriteFiles(folder, 600000);
    LastoraProcess program(folder);
    HWND splash = program.WaitForForm("Lastora", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(SendDpiChange(program, splash, to, there.splash.client));
    ExpectSameLook(LookOf(program, SplashDesign(), splash, to), there.splash, "the splash screen");
}

// The main window and the weight settings open together are told of the
// new dpi, as Windows tells every window on a screen whose scale changes;
// then the about box, opened on the first screen and moved over. Each is
// then the window of a start at the new dpi; told of the old dpi again, the
// window of a start at that one.
TEST_P(DpiChangeTest, EveryOpenWindowIsLaidOutAgain) {
    const auto [from, to] = GetParam();
    const Looks& here = StartedAtCached(from);
    const Looks& there = StartedAtCached(to);
    ASSERT_GT(here.main.client.cx, 0);
    ASSERT_GT(there.main.client.cx, 0);
    ASSERT_GT(there.weights.client.cx, 0);
    ASSERT_GT(there.about.client.cx, 0);

    ScreenDpiSetting setting(static_cast<DWORD>(from));
    TestFolder folder;
    WriteFiles(folder, 300);
    LastoraProcess program(folder);
    HWND main = program.WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    const TForm5& w = WeightsDesign();
    const TForm3& a = AboutDesign();
    for (const auto& [dpi, want] : {std::make_pair(to, &there), std::make_pair(from, &here)}) {
        SCOPED_TRACE("told " + std::to_string(dpi) + " dpi");
        HWND weights = OpenDialog(program, main, "WeightSettings1", w.Caption);
        ASSERT_NE(weights, nullptr);
        ASSERT_TRUE(SendDpiChange(program, main, dpi, want->main.client));
        ASSERT_TRUE(SendDpiChange(program, weights, dpi, want->weights.client));
        ExpectSameLook(LookOf(program, w, weights, dpi), want->weights, "the weight settings");
        // Closed by its title bar's button, the focus stays in the first
        // field, where a first opening puts it (a clicked button keeps it).
        LastoraProcess::CloseWindow(weights);
        ASSERT_TRUE(program.WaitFor("the weight settings to close", [&] { return !IsWindowVisible(weights); }));
        ExpectSameLook(LookOf(program, MainFormDesign(), main, dpi), want->main, "the main window");

        HWND about = OpenDialog(program, main, "About1", a.Caption);
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(SendDpiChange(program, about, dpi, want->about.client));
        ExpectSameLook(LookOf(program, a, about, dpi), want->about, "the about box");
        ASSERT_TRUE(program.Answer(about, ControlId(a, a.Button1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DpiChangeTest, ::testing::Values(std::make_pair(96, 192), std::make_pair(144, 288)),
                         [](const auto& pair) {
                             return std::to_string(pair.param.first) + "to" + std::to_string(pair.param.second);
                         });

}  // namespace
