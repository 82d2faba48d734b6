// Takes the manual's pictures of every window from the real Lastora.exe:
// it works the program as a user would and copies each window from the
// screen into a bitmap. Run by tools/screenshot.sh --manual, which passes
//   ORV_LASTORA   the program,
//   ORV_SAMPLE    the sample aircraft folder whose files the program opens,
//   ORV_PICTURES  the folder for the bitmaps (name.bmp, one per picture).
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "forms/About.h"
#include "ControlIds.h"
#include "LastoraProcess.h"
#include "ScreenCapture.h"
#include "SystemSettings.h"
#include "forms/MainForm.h"
#include "TestFiles.h"
#include "TestFolder.h"
#include "forms/WeightS.h"

namespace {

const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;

const char* const kMainCaption = "LASTORA version1.0 [Orvanta]";
// Long enough to find and copy the splash screen on a slow machine.
const char* const kSplashDelay = "start_screen_delay=12000";

std::string Setting(const char* name) {
    std::string value = ScriptSetting(name);
    if (value.empty()) ADD_FAILURE() << name << " is not set";
    return value;
}

// Copies a part of the screen that `window` paints into a 24-bit bitmap file.
void SaveScreenArea(const LastoraProcess& program, HWND window, const RECT& area, const std::string& name) {
    // What the program painted last has to reach the screen first.
    program.SettledScreen(window, area);
    const std::string path = Setting("ORV_PICTURES") + "\\" + name + ".bmp";
    EXPECT_TRUE(SaveScreenBitmap(area, path)) << "cannot write " << path;
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::printf("%s: %d x %d\n", name.c_str(), width, height);
}

void SaveWindow(const LastoraProcess& program, HWND window, const std::string& name) {
    ASSERT_NE(window, nullptr) << "no window for " << name;
    RECT area;
    GetWindowRect(window, &area);
    SaveScreenArea(program, window, area, name);
}

// The program's open drop-down menu, or nullptr.
HWND OpenMenu(DWORD processId) {
    HWND menu = nullptr;
    while ((menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(menu, &owner);
        if (owner == processId && IsWindowVisible(menu)) return menu;
    }
    return nullptr;
}

void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, up] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class WindowPictures : public ::testing::Test {
protected:
    void WriteSample(bool withAircraft) const {
        const std::string sample = Setting("ORV_SAMPLE");
        if (withAircraft) folder_.Write("Aircraft.cfg", ReadWholeFile(sample + "\\Aircraft.cfg"));
        std::string settings = ReadWholeFile(sample + "\\Lastora.cfg");
        const size_t delay = settings.find("start_screen_delay=");
        ASSERT_NE(delay, std::string::npos);
        folder_.Write("Lastora.cfg",
                      settings.replace(delay, settings.find_first_of("\r\n", delay) - delay, kSplashDelay));
    }

    // The sample aircraft with a negative cargo capacity, which the bars refuse.
    void WriteNegativeCapacity() const {
        std::string aircraft = ReadWholeFile(Setting("ORV_SAMPLE") + "\\Aircraft.cfg");
        const std::string capacity = "Cargo_Capacity = 11442";
        const size_t at = aircraft.find(capacity);
        ASSERT_NE(at, std::string::npos);
        folder_.Write("Aircraft.cfg", aircraft.replace(at, capacity.size(), "Cargo_Capacity = -1"));
    }

    void Start() {
        program_ = std::make_unique<LastoraProcess>(Setting("ORV_LASTORA"), folder_.Path());
        ASSERT_TRUE(program_->Started());
    }

    HWND MainControl(const TControl& control) const {
        return program_->Control(main_, ControlId(MainFormDesign(), control));
    }
    void Menu(const char* item) const {
        LastoraProcess::MenuCommand(main_, MenuCommandId(MainFormDesign().MainMenu1, item));
    }

    // The title bar, the menu bar and one menu dropped down from it.
    void SaveMenu(WORD accessKey, const std::string& name) {
        SetForegroundWindow(main_);
        PressKeys({{VK_MENU, false}, {accessKey, false}, {accessKey, true}, {VK_MENU, true}});
        HWND menu = nullptr;
        ASSERT_TRUE(program_->WaitFor("the menu " + name, [&] { return (menu = OpenMenu(processId())) != nullptr; }));
        RECT window, drop;
        GetWindowRect(main_, &window);
        GetWindowRect(menu, &drop);
        RECT area = {window.left, window.top, std::max(window.right, drop.right), drop.bottom + 8};
        SaveScreenArea(*program_, main_, area, name);
        PressKeys({{VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}});
        ASSERT_TRUE(program_->WaitFor("the menu to close", [&] { return OpenMenu(processId()) == nullptr; }));
    }

    DWORD processId() const {
        DWORD owner = 0;
        GetWindowThreadProcessId(main_, &owner);
        return owner;
    }

    // Shows a box, takes its picture and answers it.
    void SaveBox(const std::string& caption, const std::string& name, int answer) {
        HWND box = program_->WaitForBox(caption);
        SaveWindow(*program_, box, name);
        ASSERT_TRUE(program_->Answer(box, answer));
    }

    TestFolder folder_;
    std::unique_ptr<LastoraProcess> program_;
    HWND main_ = nullptr;
};

TEST_F(WindowPictures, EveryWindowOfARun) {
    ASSERT_NO_FATAL_FAILURE(WriteSample(true));
    Start();
    HWND splash = program_->WaitForForm("Lastora", LastoraProcess::kStartTimeoutMs);
    SaveWindow(*program_, splash, "splash");
    main_ = program_->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main_, nullptr);

    const TForm1& f = MainFormDesign();
    SaveWindow(*program_, main_, "main-cargo");
    LastoraProcess::Click(MainControl(f.RadioButton2));
    ASSERT_TRUE(program_->WaitFor("the fuel group", [&] { return IsWindowVisible(MainControl(f.GroupBox2)) != 0; }));
    SaveWindow(*program_, main_, "main-fuel");
    LastoraProcess::Click(MainControl(f.RadioButton1));
    ASSERT_TRUE(program_->WaitFor("the cargo group", [&] { return IsWindowVisible(MainControl(f.GroupBox1)) != 0; }));

    SaveMenu('F', "menu-file");
    SaveMenu('E', "menu-edit");
    SaveMenu('L', "menu-load-options");
    SaveMenu('H', "menu-help");

    Menu("WeightSettings1");
    HWND weights = program_->WaitForForm("LASTORA weight settings:");
    SaveWindow(*program_, weights, "weight-settings");
    const TForm5& w = WeightsDesign();
    LastoraProcess::TypeInto(program_->Control(weights, ControlId(w, w.SpinEdit1)), "50000");
    ASSERT_TRUE(program_->WaitForText(program_->Control(weights, ControlId(w, w.Label6)), "lbs = 22675 kg"));
    LastoraProcess::Click(program_->Control(weights, ControlId(w, w.Button1)));
    SaveBox("Lastora", "box-total-too-heavy", IDOK);
    ASSERT_TRUE(program_->Answer(weights, ControlId(w, w.Button2)));

    Menu("About1");
    HWND about = program_->WaitForForm("About LASTORA:");
    SaveWindow(*program_, about, "about");
    const TForm3& aboutDesign = AboutDesign();
    ASSERT_TRUE(program_->Answer(about, ControlId(aboutDesign, aboutDesign.Button1)));

    ASSERT_TRUE(program_->Shortcut(main_, 'S', true));
    SaveBox("Confirm", "box-save-question", IDCANCEL);
    ASSERT_TRUE(program_->Shortcut(main_, 'R', true));
    SaveBox("Confirm", "box-reopen-question", IDNO);

    folder_.SetReadOnly("Aircraft.cfg", true);
    ASSERT_TRUE(program_->Shortcut(main_, 'S', true));
    ASSERT_TRUE(program_->Answer(program_->WaitForBox("Confirm"), IDYES));
    SaveBox("Lastora", "box-cannot-write", IDOK);
    folder_.SetReadOnly("Aircraft.cfg", false);
    folder_.SetReadOnly("Lastora.cfg", true);
    ASSERT_TRUE(program_->Shortcut(main_, 'S', true));
    ASSERT_TRUE(program_->Answer(program_->WaitForBox("Confirm"), IDYES));
    SaveBox("Lastora", "box-cannot-write-settings", IDOK);
    folder_.SetReadOnly("Lastora.cfg", false);

    LastoraProcess::CloseWindow(main_);
    ASSERT_TRUE(program_->WaitForExit());
}

// The main window at 144 dpi (150 %), and the main window and the weight
// settings in a black high-contrast scheme; each run of the program reads
// the setting at its start.
TEST_F(WindowPictures, LargeFontsAndHighContrast) {
    ASSERT_NO_FATAL_FAILURE(WriteSample(true));
    {
        ScreenDpiSetting largeFonts(144);
        Start();
        main_ = program_->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
        SaveWindow(*program_, main_, "main-144dpi");
        LastoraProcess::CloseWindow(main_);
        ASSERT_TRUE(program_->WaitForExit());
    }
    ColourScheme highContrast(ColourScheme::HighContrastBlack());
    Start();
    main_ = program_->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main_, nullptr);
    SaveWindow(*program_, main_, "main-high-contrast");
    Menu("WeightSettings1");
    HWND weights = program_->WaitForForm("LASTORA weight settings:");
    SaveWindow(*program_, weights, "weight-settings-high-contrast");
    const TForm5& w = WeightsDesign();
    ASSERT_TRUE(program_->Answer(weights, ControlId(w, w.Button2)));
    LastoraProcess::CloseWindow(main_);
    ASSERT_TRUE(program_->WaitForExit());
}

TEST_F(WindowPictures, WithoutAircraftFile) {
    ASSERT_NO_FATAL_FAILURE(WriteSample(false));
    Start();
    SaveBox("Lastora", "box-no-aircraft-file", IDOK);
    ASSERT_TRUE(program_->WaitForExit());
}

TEST_F(WindowPictures, NegativeCapacity) {
    ASSERT_NO_FATAL_FAILURE(WriteNegativeCapacity());
    Start();
    SaveBox("Lastora", "box-value-range", IDOK);
    main_ = program_->WaitForForm(kMainCaption);
    ASSERT_NE(main_, nullptr);
    LastoraProcess::CloseWindow(main_);
    // The failed start leaves the weights marked as changed: leave without saving.
    ASSERT_TRUE(program_->WaitFor("the program to end or ask",
                                  [&] { return !program_->Running() || program_->Box("Confirm") != nullptr; }));
    if (program_->Running()) {
        ASSERT_TRUE(program_->Answer(program_->Box("Confirm"), IDNO));
    }
    ASSERT_TRUE(program_->WaitForExit());
}

}  // namespace
