// The windows' pictures, unpacked from Lastora.exe's resources, show on the
// screen the very pixels that planner/pictures drew into its bitmaps.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BmpFile.h"
#include "ControlIds.h"
#include "LastoraProcess.h"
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

}  // namespace
