// The windows' pictures, unpacked from Lastora.exe's resources, show on the
// screen the very pixels that planner/pictures drew into its bitmaps; at
// larger screens, the same picture grown, in the same place, with the gauges
// beneath it where they show at 96 dpi.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpFile.h"
#include "ControlIds.h"
#include "LastoraProcess.h"
#include "PictureScaling.h"
#include "SystemSettings.h"
#include "TestFolder.h"
#include "forms/About.h"
#include "forms/MainForm.h"
#include "forms/StartScreen.h"

namespace {

const char* const kAircraft =
    "[fltsim.0]\r\ntitle=Orvanta Cargo\r\n\r\n"
    "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 73000\r\nempty_weight = 43308\r\n"
    "Cargo_Capacity = 11442\r\nFuel_Capacity = 18250\r\n";

// A drawn bitmap as planner/pictures writes it.
class DrawnBitmap {
public:
    explicit DrawnBitmap(const std::string& name) {
        std::ifstream file(std::string(PICTURES_DIR) + "/" + name + ".bmp", std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!bmp::ReadLayout(bytes_, layout_)) layout_ = bmp::Layout();
    }
    int Width() const { return layout_.width; }
    int Height() const { return layout_.height; }
    // The pixel at (x, y), y from the top, as 0xRRGGBB.
    std::uint32_t At(int x, int y) const { return bmp::ColourAt(bytes_, layout_, x, y); }

private:
    bmp::Bytes bytes_;
    bmp::Layout layout_;
};

// The parts of the picture control (its client coordinates) that windows
// above it cover.
std::vector<RECT> CoveredParts(HWND picture) {
    std::vector<RECT> covered;
    RECT mine;
    GetWindowRect(picture, &mine);
    for (HWND above = GetWindow(picture, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        RECT theirs, overlap;
        GetWindowRect(above, &theirs);
        if (!IsWindowVisible(above) || !IntersectRect(&overlap, &mine, &theirs)) continue;
        OffsetRect(&overlap, -mine.left, -mine.top);
        covered.push_back(overlap);
    }
    return covered;
}

// Whether the picture control shows the drawn bitmap where its painting puts
// it (centred, cut at the edges, or at the top left), wherever no other
// window covers it; with `seeThrough`, the bitmap's black pixels show what
// lies beneath and are not compared.
::testing::AssertionResult ShowsDrawn(const LastoraProcess& program, HWND picture, const char* name, bool centred,
                                      bool seeThrough) {
    const DrawnBitmap drawn(name);
    if (drawn.Width() <= 0) return ::testing::AssertionFailure() << "cannot read " << name << ".bmp";
    RECT client;
    GetClientRect(picture, &client);
    const std::vector<std::uint32_t> shown = program.PictureOf(picture, client);
    const std::vector<RECT> covered = CoveredParts(picture);
    const int left = centred ? (client.right - drawn.Width()) / 2 : 0;
    const int top = centred ? (client.bottom - drawn.Height()) / 2 : 0;
    int compared = 0, differ = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x) {
            const POINT at{left + x, top + y};
            if (!PtInRect(&client, at)) continue;
            bool hidden = false;
            for (const RECT& part : covered) hidden = hidden || PtInRect(&part, at);
            const std::uint32_t colour = drawn.At(x, y);
            if (hidden || (seeThrough && colour == 0)) continue;
            ++compared;
            differ += (shown[static_cast<std::size_t>(at.y) * static_cast<std::size_t>(client.right) +
                             static_cast<std::size_t>(at.x)] &
                       0xFFFFFFu) != colour;
        }
    if (compared < drawn.Width() * drawn.Height() / 2)
        return ::testing::AssertionFailure() << "only " << compared << " pixels of " << name << " show";
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels of " << name << " differ from the drawn bitmap";
}

TEST(WindowPicturesTest, SplashShowsTheDrawnPixels) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", kAircraft);
    folder.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=600000\r\n");
    LastoraProcess program(folder);
    HWND splash = program.WaitForForm("Lastora", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(splash, nullptr);
    static const TForm2 design;
    EXPECT_TRUE(ShowsDrawn(program, program.Control(splash, ControlId(design, design.Image1)), "splash", true, false));
}

TEST(WindowPicturesTest, MainWindowAndAboutBoxShowTheDrawnPixels) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", kAircraft);
    folder.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=300\r\n");
    LastoraProcess program(folder);
    HWND main = program.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    const TForm1& design = MainFormDesign();
    EXPECT_TRUE(ShowsDrawn(program, program.Control(main, ControlId(design, design.Image3)), "banner", true, false));
    EXPECT_TRUE(ShowsDrawn(program, program.Control(main, ControlId(design, design.Image1)), "sideview", false, true));

    LastoraProcess::MenuCommand(main, MenuCommandId(design.MainMenu1, "About1"));
    HWND about = program.WaitForForm("About LASTORA:");
    ASSERT_NE(about, nullptr);
    const TForm3& box = AboutDesign();
    EXPECT_TRUE(ShowsDrawn(program, program.Control(about, ControlId(box, box.Image1)), "emblem", false, false));
    EXPECT_TRUE(ShowsDrawn(program, program.Control(about, ControlId(box, box.Image2)), "icon", false, false));
}

// A main window dragged to twice its width and height shows the whole banner
// at its own size, centred, and the bands beside it carry on its edge columns.
TEST(WindowPicturesTest, BannerKeepsItsSizeInALargerWindow) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", kAircraft);
    folder.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=300\r\n");
    LastoraProcess program(folder);
    HWND main = program.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    const TForm1& design = MainFormDesign();
    HWND banner = program.Control(main, ControlId(design, design.Image3));
    const DrawnBitmap drawn("banner");
    ASSERT_GT(drawn.Width(), 0);
    RECT window;
    GetWindowRect(main, &window);
    SetWindowPos(main, nullptr, 0, 0, 2 * (window.right - window.left), 2 * (window.bottom - window.top),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    ASSERT_TRUE(program.WaitFor("the wider banner place", [&] {
        GetClientRect(banner, &client);
        return client.right > 2 * drawn.Width() - 20;
    }));
    EXPECT_TRUE(ShowsDrawn(program, banner, "banner", true, false));
    const std::vector<std::uint32_t> shown = program.PictureOf(banner, client);
    const int left = (client.right - drawn.Width()) / 2, top = (client.bottom - drawn.Height()) / 2;
    int differ = 0;
    for (int y = std::max(0, -top); y < drawn.Height() && top + y < client.bottom; ++y) {
        const auto at = [&](int x) {
            return shown[static_cast<std::size_t>((top + y) * client.right + x)] & 0xFFFFFFu;
        };
        differ += at(0) != drawn.At(0, y);
        differ += at(left / 2) != drawn.At(0, y);
        differ += at(client.right - 1) != drawn.At(drawn.Width() - 1, y);
    }
    EXPECT_EQ(differ, 0) << "the bands beside the banner do not carry on its edges";
}

// What the screen shows of each picture control, by the control's name.
using Shown = std::map<std::string, Pixels>;

Pixels ShownBy(const LastoraProcess& program, HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    Pixels pixels{client.right, client.bottom, program.PictureOf(control, client)};
    for (std::uint32_t& pixel : pixels.rgb) pixel &= 0xFFFFFFu;
    return pixels;
}

// The splash picture, the main window's banner and side view over the cargo
// gauge (half full), and the about box's emblem and parcel, at a screen of
// `dpi`.
Shown PicturesAt(int dpi) {
    ScreenDpiSetting setting(static_cast<DWORD>(dpi));
    Shown shown;
    {
        TestFolder folder;
        folder.Write("Aircraft.cfg", kAircraft);
        folder.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=600000\r\n");
        LastoraProcess program(folder);
        static const TForm2 splash;
        if (HWND form = program.WaitForForm("Lastora", LastoraProcess::kStartTimeoutMs))
            shown["Splash"] = ShownBy(program, program.Control(form, ControlId(splash, splash.Image1)));
    }
    TestFolder folder;
    folder.Write("Aircraft.cfg", kAircraft);
    folder.Write("Lastora.cfg",
                 "[tool_settings]\r\nstart_screen_delay=300\r\n[settings]\r\nCargo_Weight=5721\r\nFuel_Weight=0\r\n");
    LastoraProcess program(folder);
    HWND main = program.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
    if (!main) return shown;
    const TForm1& design = MainFormDesign();
    for (const TImage* image : {&design.Image3, &design.Image1})
        shown[image->Name] = ShownBy(program, program.Control(main, ControlId(design, *image)));
    LastoraProcess::MenuCommand(main, MenuCommandId(design.MainMenu1, "About1"));
    const TForm3& box = AboutDesign();
    if (HWND about = program.WaitForForm(box.Caption)) {
        for (const TImage* image : {&box.Image1, &box.Image2})
            shown["About." + image->Name] = ShownBy(program, program.Control(about, ControlId(box, *image)));
    }
    return shown;
}

// The share of pixels where `shown` and `wanted` (of one size) differ by
// more than a blend of neighbouring colours would.
double DifferingShare(const Pixels& shown, const Pixels& wanted) {
    int differ = 0;
    for (std::size_t i = 0; i < shown.rgb.size(); ++i) {
        int most = 0;
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((shown.rgb[i] >> shift) & 0xFF);
            const int b = static_cast<int>((wanted.rgb[i] >> shift) & 0xFF);
            most = std::max(most, std::abs(a - b));
        }
        differ += most > 64;
    }
    return static_cast<double>(differ) / static_cast<double>(shown.rgb.size());
}

// The middle `width` x `height` pixels of a picture.
Pixels Middle(const Pixels& from, int width, int height) {
    Pixels middle{width, height, {}};
    const int left = (from.width - width) / 2, top = (from.height - height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            middle.rgb.push_back(from.rgb[static_cast<std::size_t>((top + y) * from.width + left + x)]);
    return middle;
}

class LargerScreenTest : public ::testing::TestWithParam<int> {};

// Each picture shows what it shows at 96 dpi grown by dpi/96: the picture
// drawn for the larger screen, nothing of it cut or moved, no frame, and the
// gauge's bar and percentage where they show through the side view at 96
// dpi. The side view and the about box's pictures fill a control of the
// design's size times dpi/96; the banner and the splash picture stand
// centred in theirs at that size.
TEST_P(LargerScreenTest, PicturesAreThoseOf96DpiGrownInTheirPlaces) {
    static const Shown at96 = PicturesAt(96);
    const int dpi = GetParam();
    const Shown shown = PicturesAt(dpi);
    ASSERT_EQ(at96.size(), 5u);
    ASSERT_EQ(shown.size(), 5u);
    for (const auto& [name, small] : at96) {
        SCOPED_TRACE(name);
        const Pixels& large = shown.at(name);
        if (large.width <= 0 || large.height <= 0) continue;
        if (name != "Image3" && name != "Splash") {
            EXPECT_LT(DifferingShare(large, ScaleSmoothly(small, large.width, large.height, false)), 0.05);
            continue;
        }
        const Pixels grown = ScaleSmoothly(small, MulDiv(small.width, dpi, 96), MulDiv(small.height, dpi, 96), false);
        const int width = std::min(grown.width, large.width), height = std::min(grown.height, large.height);
        EXPECT_LT(DifferingShare(Middle(large, width, height), Middle(grown, width, height)), 0.05);
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, LargerScreenTest, ::testing::Values(120, 144, 168, 192, 216, 240, 288),
                         [](const auto& dpi) { return std::to_string(dpi.param); });

}  // namespace
