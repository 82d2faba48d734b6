// Lastora.exe as the user meets it: each test starts the real program once in
// a fresh aircraft folder and walks through several steps of its use.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "forms/About.h"
#include "ControlIds.h"
#include "LastoraProcess.h"
#include "forms/MainForm.h"
#include "forms/StartScreen.h"
#include "TestFolder.h"
#include "forms/WeightS.h"

namespace {

// Wine hands the output to a file fully buffered; a run that hangs or is
// ended should still show how far it came.
const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;

const char* const kMainCaption = "LASTORA version1.0 [Orvanta]";
const char* const kSaveQuestion = "Update aircraft configuration file?";

const char* const kAircraft =
    "[fltsim.0]\r\ntitle=Orvanta Cargo\r\n\r\n"
    "[WEIGHT_AND_BALANCE]\r\n"
    "max_gross_weight = 73000\r\n"
    "empty_weight = 43308\r\n"
    "Cargo_Capacity = 11442\r\n"
    "Fuel_Capacity = 18250\r\n"
    "station_load.0 = 0,0.000000,0.000000,0.000000\r\n\r\n"
    "; four wing tanks\r\n"
    "[fuel]\r\n"
    "LeftMain = 0.000000,-16.666667,0.000000,760,0.000000\r\n"
    "LeftAux = 0.000000,-29.166667,0.000000,760,0.000000\r\n"
    "RightMain = 0.000000,16.666667,0.000000,760,0.000000\r\n"
    "RightAux = 0.000000,29.166667,0.000000,760,0.000000\r\n";

// A short splash keeps the runs quick.
const char* const kSettings =
    "[tool_settings]\r\nstart_screen_delay=300\r\n\r\n[settings]\r\nCargo_Weight=5000\r\nFuel_Weight=18250\r\n";

class LastoraUiTest : public ::testing::Test {
protected:
    // The sample aircraft's two files, as the program finds them at start.
    void WriteSampleFiles() const {
        folder_.Write("Aircraft.cfg", kAircraft);
        folder_.Write("Lastora.cfg", kSettings);
    }

    // Starts the program and waits for its main window.
    void Start() {
        program_ = std::make_unique<LastoraProcess>(folder_);
        ASSERT_TRUE(program_->Started());
        main_ = program_->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
        ASSERT_NE(main_, nullptr);
    }

    HWND Control(const TControl& control) const {
        return program_->Control(main_, ControlId(MainFormDesign(), control));
    }
    std::string TextOf(const TControl& control) const { return Text(Control(control)); }
    ::testing::AssertionResult Reads(const TControl& control, const std::string& expected) const {
        return program_->WaitForText(Control(control), expected);
    }
    // Waits for a whole group switch: the program shows the new group before
    // it hides the old one, so one window's state alone is no finished switch.
    ::testing::AssertionResult Shows(const TGroupBox& shown, const TGroupBox& hidden) const {
        return program_->WaitFor("the group switch",
                                 [&] { return IsWindowVisible(Control(shown)) && !IsWindowVisible(Control(hidden)); });
    }
    void Menu(const char* item) const {
        LastoraProcess::MenuCommand(main_, MenuCommandId(MainFormDesign().MainMenu1, item));
    }

    // A pick from a preset box's list, announced as the box announces it.
    void Pick(const TComboBox& box, int item) const {
        HWND combo = Control(box);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(combo, CB_SETCURSEL, item, 0, SMTO_ABORTIFHUNG, LastoraProcess::kTimeoutMs, &ignored);
        PostMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(ControlId(MainFormDesign(), box), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    // Keys typed into a preset box's text, which is selected first.
    void TypeIntoBox(const TComboBox& box, const std::string& keys) const {
        LastoraProcess::TypeInto(FindWindowExA(Control(box), nullptr, "Edit", nullptr), keys);
    }

    // Answers the confirmation box, after checking its question and buttons.
    void Confirm(const std::string& question, int answer) const {
        HWND box = program_->WaitForBox("Confirm");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(LastoraProcess::BoxText(box), question);
        EXPECT_EQ(LastoraProcess::ButtonText(box, IDYES), "&Yes");
        EXPECT_EQ(LastoraProcess::ButtonText(box, IDNO), "&No");
        EXPECT_EQ(LastoraProcess::ButtonText(box, IDCANCEL), "Cancel");
        ASSERT_TRUE(program_->Answer(box, answer));
    }

    // Waits until the program's writes after an answer have reached a key.
    ::testing::AssertionResult SavedWhen(const std::string& file, const std::string& section, const std::string& key,
                                         const std::string& value) const {
        return program_->WaitFor(file + " " + key + "=" + value,
                                 [&] { return folder_.Profile(file, section, key) == value; });
    }

    // Whether the screen shows `area` of `form` (client coordinates) as a full
    // repaint draws it: nothing cut off, nothing left over.
    ::testing::AssertionResult ShowsAsRepainted(HWND form, RECT area) const {
        const auto shown = program_->PictureOf(form, area);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        const auto repainted = program_->PictureOf(form, area);
        // The caret blinks on a timer of its own: it is no part of a repaint.
        RECT caret{};
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread) && thread.hwndCaret) {
            caret = thread.rcCaret;
            MapWindowPoints(thread.hwndCaret, form, reinterpret_cast<POINT*>(&caret), 2);
        }
        const auto width = static_cast<size_t>(area.right - area.left);
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            const POINT at{area.left + static_cast<LONG>(i % width), area.top + static_cast<LONG>(i / width)};
            if (shown[i] == repainted[i] || PtInRect(&caret, at)) continue;
            if (differ++ == 0) first = i;
        }
        if (differ == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << differ << " of " << shown.size() << " pixels differ from a full repaint, the first at ("
               << area.left + static_cast<LONG>(first % width) << "," << area.top + static_cast<LONG>(first / width)
               << ")";
    }
    // `label`'s row of `form`.
    ::testing::AssertionResult ShowsAsRepainted(HWND form, HWND label) const {
        RECT area, client;
        GetWindowRect(label, &area);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&area), 2);
        GetClientRect(form, &client);
        area.right = client.right;
        return ShowsAsRepainted(form, area) << " (the row of \"" << Text(label) << "\")";
    }

    // Waits until the program has ended or asks something; true when it ended.
    bool EndsWithoutQuestion() const {
        EXPECT_TRUE(program_->WaitFor("the program to end or ask",
                                      [&] { return !program_->Running() || program_->Box("Confirm") != nullptr; }));
        return !program_->Running();
    }

    TestFolder folder_;
    std::unique_ptr<LastoraProcess> program_;
    HWND main_ = nullptr;
};

TEST_F(LastoraUiTest, WithoutAircraftFileShowsMessageAndEnds) {
    folder_.Write("Lastora.cfg", kSettings);
    const auto before = folder_.Snapshot();
    program_ = std::make_unique<LastoraProcess>(folder_);

    HWND box = program_->WaitForBox("Lastora", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(LastoraProcess::BoxText(box), "Error: Cant find Aircraft.cfg file !!!");
    EXPECT_EQ(LastoraProcess::ButtonText(box, IDOK), "OK");
    EXPECT_EQ(program_->Form(kMainCaption), nullptr) << "the main window must not be usable";
    ASSERT_TRUE(program_->Answer(box, IDOK));

    ASSERT_TRUE(program_->WaitForExit());
    EXPECT_EQ(folder_.Snapshot(), before);
}

TEST_F(LastoraUiTest, OneRequestThroughThePlanner) {
    folder_.Write("Aircraft.cfg", "[WEIGHT_AND_BALANCE]\r\nFuel_Capacity=18250\r\n");
    Start();
    const TForm1& f = MainFormDesign();
    EXPECT_TRUE(Reads(f.Label5, "0 lbs = 0 kg"));
    EXPECT_TRUE(Reads(f.Label6, "18250 lbs = 8276 kg"));

    // The task bar button is the owner's, titled after the program; minimizing
    // the main window goes through it, and restoring it brings the window back.
    HWND application = GetWindow(main_, GW_OWNER);
    EXPECT_EQ(Text(application), "Lastora");
    SendMessageA(main_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(
        program_->WaitFor("the minimized program", [&] { return IsIconic(application) && !IsWindowVisible(main_); }));
    SendMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(program_->WaitFor("the restored main window", [&] { return IsWindowVisible(main_) != 0; }));

    LastoraProcess::Click(Control(f.RadioButton2));
    EXPECT_TRUE(Shows(f.GroupBox2, f.GroupBox1));
    // Its controls, made as it first shows, take the plan read at start.
    EXPECT_TRUE(Reads(f.Gauge2, "100%"));

    Pick(f.ComboBox2, 2);  // "Half Load"
    ASSERT_TRUE(Reads(f.SpinEdit2, "9125"));
    EXPECT_EQ(TextOf(f.ComboBox2), "Half Load");
    EXPECT_EQ(TextOf(f.Gauge2), "50%");
    EXPECT_EQ(SendMessageA(Control(f.ScrollBar2), SBM_GETPOS, 0, 0), 9125);
    EXPECT_EQ(TextOf(f.Label6), "9125 lbs = 4138 kg");

    ASSERT_TRUE(program_->Shortcut(main_, 'S', true));
    Confirm(kSaveQuestion, IDYES);
    ASSERT_TRUE(SavedWhen("Aircraft.cfg", "FUEL", "RIGHTAUX", "0.000000,29.166667,0.000000,380,0.000000"));
    EXPECT_EQ(folder_.Sections("Lastora.cfg"), "settings");
    EXPECT_EQ(folder_.Profile("Lastora.cfg", "settings", "Cargo_Weight"), "0");
    EXPECT_EQ(folder_.Profile("Lastora.cfg", "settings", "Fuel_Weight"), "9125");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "station_load.0"), "0,0.000000,0.000000,0.000000");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "FUEL", "LEFTMAIN"), "0.000000,-16.666667,0.000000,380,0.000000");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "FUEL", "LEFTAUX"), "0.000000,-29.166667,0.000000,380,0.000000");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "FUEL", "RIGHTMAIN"), "0.000000,16.666667,0.000000,380,0.000000");

    const auto saved = folder_.Snapshot();
    LastoraProcess::CloseWindow(main_);
    EXPECT_TRUE(EndsWithoutQuestion()) << "nothing changed since the save";
    EXPECT_EQ(folder_.Snapshot(), saved);
}

TEST_F(LastoraUiTest, WeightsByTypingSteppingSliderPresetsAndReopen) {
    WriteSampleFiles();
    Start();
    const TForm1& f = MainFormDesign();
    HWND cargo = Control(f.SpinEdit1);
    ASSERT_TRUE(Reads(f.Label5, "5000 lbs = 2267 kg"));

    // Emptied with Backspace: the slider moves to 0 and puts "0" in the field,
    // which the next digit replaces.
    LastoraProcess::ClickAt(cargo, 4, 4);
    LastoraProcess::Key(cargo, VK_END);
    LastoraProcess::TypeAtCaret(cargo, "\b\b\b\b1234");
    EXPECT_TRUE(Reads(f.Label5, "1234 lbs = 559 kg"));
    EXPECT_EQ(TextOf(f.SpinEdit1), "1234");

    // Typed above the capacity: the slider moves to its end and rewrites the field.
    LastoraProcess::ClickAt(cargo, 4, 4);
    LastoraProcess::TypeInto(cargo, "99999");
    EXPECT_TRUE(Reads(f.SpinEdit1, "11442"));
    EXPECT_TRUE(Reads(f.Label5, "11442 lbs = 5189 kg"));
    EXPECT_TRUE(Reads(f.Gauge1, "100%"));

    // Keys other than digits and signs are refused; Enter too.
    LastoraProcess::TypeInto(cargo, "a\r");
    LastoraProcess::Key(cargo, VK_DOWN);  // queued after them: one step down
    EXPECT_TRUE(Reads(f.SpinEdit1, "11441"));
    HWND buttons = FindWindowExA(cargo, nullptr, "LastoraSpinButton", nullptr);
    ASSERT_NE(buttons, nullptr);
    RECT area;
    GetClientRect(buttons, &area);
    LastoraProcess::ClickAt(buttons, area.right / 2, area.bottom / 4);  // up, to the capacity
    EXPECT_TRUE(Reads(f.SpinEdit1, "11442"));
    LastoraProcess::ClickAt(buttons, area.right / 2, area.bottom / 4);  // and no further
    LastoraProcess::ClickAt(buttons, area.right / 2, area.bottom * 3 / 4);
    EXPECT_TRUE(Reads(f.SpinEdit1, "11441"));
    LastoraProcess::Key(cargo, VK_UP);
    EXPECT_TRUE(Reads(f.SpinEdit1, "11442"));

    // Pasted over the capacity while the slider stands at its end: kept as
    // typed until the Update button takes the focus and the field clamps.
    LastoraProcess::Paste(cargo, "20000");
    EXPECT_TRUE(Reads(f.Label5, "20000 lbs = 9070 kg"));
    EXPECT_EQ(TextOf(f.SpinEdit1), "20000");
    const auto unsaved = folder_.Snapshot();
    LastoraProcess::Click(Control(f.Button1));
    Confirm(kSaveQuestion, IDNO);
    EXPECT_EQ(TextOf(f.SpinEdit1), "11442");
    EXPECT_EQ(folder_.Snapshot(), unsaved);

    // A preset typed in lower case completes to the item and applies: "e"
    // gives "Empty Load".
    TypeIntoBox(f.ComboBox1, "e");
    EXPECT_TRUE(Reads(f.SpinEdit1, "0"));
    EXPECT_EQ(TextOf(f.ComboBox1), "Empty Load");
    EXPECT_TRUE(Reads(f.Label5, "0 lbs = 0 kg"));

    // The fuel group by its menu command, then a preset and the slider's arrow key.
    Menu("LoadFuel1");
    EXPECT_TRUE(Shows(f.GroupBox2, f.GroupBox1));
    EXPECT_EQ(SendMessageA(Control(f.RadioButton2), BM_GETCHECK, 0, 0), BST_CHECKED);
    TypeIntoBox(f.ComboBox2, "h");
    EXPECT_TRUE(Reads(f.SpinEdit2, "9125"));
    LastoraProcess::Key(Control(f.ScrollBar2), VK_LEFT);
    EXPECT_TRUE(Reads(f.SpinEdit2, "9124"));
    EXPECT_TRUE(Reads(f.Label6, "9124 lbs = 4137 kg"));

    // Reopen brings back the weights last saved and clears the changes.
    ASSERT_TRUE(program_->Shortcut(main_, 'R', true));
    Confirm("Reload aircraft data?", IDYES);
    EXPECT_TRUE(Reads(f.SpinEdit1, "5000"));
    EXPECT_TRUE(Reads(f.SpinEdit2, "18250"));
    EXPECT_TRUE(Reads(f.Label6, "18250 lbs = 8276 kg"));

    // A change, then closing answered Yes: saved, and the program ends.
    Pick(f.ComboBox2, 3);  // "Empty Load"
    EXPECT_TRUE(Reads(f.SpinEdit2, "0"));
    LastoraProcess::CloseWindow(main_);
    Confirm(kSaveQuestion, IDYES);
    ASSERT_TRUE(program_->WaitForExit());
    EXPECT_EQ(folder_.Profile("Lastora.cfg", "settings", "Cargo_Weight"), "5000");
    EXPECT_EQ(folder_.Profile("Lastora.cfg", "settings", "Fuel_Weight"), "0");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "FUEL", "LEFTMAIN"), "0.000000,-16.666667,0.000000,0,0.000000");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "station_load.0"),
              "5000,0.000000,0.000000,0.000000");
}

TEST_F(LastoraUiTest, WriteProtectedAircraftFileKeepsTheChangeUnsaved) {
    WriteSampleFiles();
    folder_.SetReadOnly("Aircraft.cfg", true);
    Start();
    const TForm1& f = MainFormDesign();
    Pick(f.ComboBox1, 2);  // "Half Load"
    ASSERT_TRUE(Reads(f.SpinEdit1, "5721"));

    auto failsToWrite = [&] {
        HWND error = program_->WaitForBox("Lastora");
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(LastoraProcess::BoxText(error),
                  "Unable to write to .\\Aircraft.cfg.\nThe folder or the file may not be changed: clear the file's "
                  "read-only mark, or start the planner from a folder you may change.");
        ASSERT_TRUE(program_->Answer(error, IDOK));
    };
    ASSERT_TRUE(program_->Shortcut(main_, 'S', true));
    Confirm(kSaveQuestion, IDYES);
    failsToWrite();
    EXPECT_EQ(folder_.Read("Aircraft.cfg"), kAircraft);
    EXPECT_EQ(folder_.Profile("Lastora.cfg", "settings", "Cargo_Weight"), "5721") << "written before the failure";

    // Closing asks again; a failed save keeps the window open.
    LastoraProcess::CloseWindow(main_);
    Confirm(kSaveQuestion, IDYES);
    failsToWrite();
    EXPECT_TRUE(program_->Running());
    EXPECT_NE(program_->Form(kMainCaption), nullptr);

    // Answered No, the program ends without writing.
    const auto before = folder_.Snapshot();
    Menu("ExitBeenden1");
    Confirm(kSaveQuestion, IDNO);
    ASSERT_TRUE(program_->WaitForExit());
    EXPECT_EQ(folder_.Snapshot(), before);
}

TEST_F(LastoraUiTest, WeightSettingsCheckTheTotalThenRewriteTheLimitsAndReload) {
    WriteSampleFiles();
    Start();
    const TForm1& f = MainFormDesign();
    Pick(f.ComboBox1, 1);  // "Full Load", not saved
    ASSERT_TRUE(Reads(f.SpinEdit1, "11442"));

    static const TForm5 weights;
    Menu("WeightSettings1");
    HWND dialog = program_->WaitForForm("LASTORA weight settings:");
    ASSERT_NE(dialog, nullptr);
    auto field = [&](const TControl& control) { return program_->Control(dialog, ControlId(weights, control)); };
    auto pressOk = [&] { LastoraProcess::Click(field(weights.Button1)); };

    // 43308 + 20000 + 18250 exceeds 73000: told so, and the dialog stays.
    LastoraProcess::TypeInto(field(weights.SpinEdit4), "20000");
    EXPECT_TRUE(program_->WaitForText(field(weights.Label9), "lbs = 9070 kg"));
    pressOk();
    HWND message = program_->WaitForBox("Lastora");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(LastoraProcess::BoxText(message),
              "The total weight exceeds the max. permissible takeoff weight! Please correct it!");
    ASSERT_TRUE(program_->Answer(message, IDOK));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(folder_.Read("Aircraft.cfg"), kAircraft);

    // A takeoff weight that allows it: written on Yes, and the main window
    // reloads the new capacity with the weights last saved.
    LastoraProcess::TypeInto(field(weights.SpinEdit2), "90000");
    EXPECT_TRUE(program_->WaitForText(field(weights.SpinEdit2), "90000"));
    pressOk();
    Confirm(kSaveQuestion, IDYES);
    EXPECT_TRUE(program_->WaitFor("the dialog to close", [&] { return !IsWindowVisible(dialog); }));
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "max_gross_weight"), "90000");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "Cargo_Capacity"), "20000");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "empty_weight"), "43308");
    EXPECT_EQ(folder_.Profile("Aircraft.cfg", "WEIGHT_AND_BALANCE", "Fuel_Capacity"), "18250");
    EXPECT_TRUE(Reads(f.SpinEdit1, "5000"));
    EXPECT_TRUE(Reads(f.Gauge1, "25%"));

    // The reload left nothing unsaved: closing asks nothing.
    LastoraProcess::CloseWindow(main_);
    EXPECT_TRUE(EndsWithoutQuestion());
}

TEST_F(LastoraUiTest, DialogsAreModalAndCancelledCloseEndsWithoutSaving) {
    WriteSampleFiles();
    const auto before = folder_.Snapshot();
    Start();
    const TForm1& f = MainFormDesign();

    // The weight settings dialog holds what the files gave, and blocks the main window.
    static const TForm5 weights;
    Menu("WeightSettings1");
    HWND dialog = program_->WaitForForm("LASTORA weight settings:");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(main_));
    EXPECT_EQ(Text(program_->Control(dialog, ControlId(weights, weights.SpinEdit1))), "43308");
    EXPECT_EQ(Text(program_->Control(dialog, ControlId(weights, weights.Label6))), "lbs = 19640 kg");
    EXPECT_EQ(Text(program_->Control(dialog, ControlId(weights, weights.SpinEdit4))), "11442");
    EXPECT_TRUE(program_->Answer(dialog, ControlId(weights, weights.Button2)));
    EXPECT_TRUE(program_->WaitFor("the main window to take input", [&] { return IsWindowEnabled(main_) != 0; }));

    static const TForm3 about;
    Menu("About1");
    HWND box = program_->WaitForForm("About LASTORA:");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(main_));
    // Esc leaves it open; moved by the user, it reopens where it was closed.
    HWND ok = program_->Control(box, ControlId(about, about.Button1));
    LastoraProcess::Key(ok, VK_ESCAPE);
    ASSERT_TRUE(program_->Handled(program_->Control(box, ControlId(about, about.Image1))));
    EXPECT_TRUE(IsWindowVisible(box)) << "Esc closed the about box";
    RECT first;
    GetWindowRect(box, &first);
    SetWindowPos(box, nullptr, first.left + 40, first.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(program_->Answer(box, ControlId(about, about.Button1)));
    Menu("About1");
    ASSERT_EQ(program_->WaitForForm("About LASTORA:"), box);
    RECT again;
    GetWindowRect(box, &again);
    EXPECT_EQ(again.left, first.left + 40);
    EXPECT_EQ(again.top, first.top + 30);
    EXPECT_TRUE(program_->Answer(box, ControlId(about, about.Button1)));

    // A change, then closing answered Cancel: the program ends all the same.
    Pick(f.ComboBox1, 1);  // "Full Load"
    ASSERT_TRUE(Reads(f.SpinEdit1, "11442"));
    LastoraProcess::CloseWindow(main_);
    Confirm(kSaveQuestion, IDCANCEL);
    ASSERT_TRUE(program_->WaitForExit());
    EXPECT_EQ(folder_.Snapshot(), before);
}

TEST_F(LastoraUiTest, EnterPressesTheFocusedButtonAndNothingInAField) {
    WriteSampleFiles();
    Start();

    // The about box: "OK" has the focus, and Enter presses it.
    static const TForm3 about;
    Menu("About1");
    HWND box = program_->WaitForForm("About LASTORA:");
    ASSERT_NE(box, nullptr);
    HWND ok = program_->Control(box, ControlId(about, about.Button1));
    EXPECT_TRUE(program_->WaitFor("OK to have the focus", [&] { return program_->Focus() == ok; }));
    LastoraProcess::Key(ok, VK_RETURN);
    EXPECT_TRUE(program_->WaitFor("Enter to close the about box", [&] { return !IsWindowVisible(box); }));

    // The weight settings: Enter in a field presses nothing; a button that
    // kept the focus from a click is pressed by Enter at the next opening.
    static const TForm5 weights;
    Menu("WeightSettings1");
    HWND dialog = program_->WaitForForm("LASTORA weight settings:");
    ASSERT_NE(dialog, nullptr);
    auto control = [&](const TControl& c) { return program_->Control(dialog, ControlId(weights, c)); };
    HWND first = control(weights.SpinEdit1);
    EXPECT_TRUE(program_->WaitFor("the first field to have the focus", [&] { return program_->Focus() == first; }));
    LastoraProcess::Key(first, VK_RETURN);
    LastoraProcess::Key(first, VK_UP);  // queued behind Enter: once it has stepped, Enter was handled
    ASSERT_TRUE(program_->WaitForText(first, "43309"));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(program_->Box("Lastora"), nullptr);
    EXPECT_EQ(program_->Box("Confirm"), nullptr);
    HWND cancel = control(weights.Button2);
    EXPECT_TRUE(program_->Answer(dialog, ControlId(weights, weights.Button2)));
    Menu("WeightSettings1");
    ASSERT_EQ(program_->WaitForForm("LASTORA weight settings:"), dialog);
    EXPECT_TRUE(program_->WaitFor("Cancel to have the focus", [&] { return program_->Focus() == cancel; }));
    LastoraProcess::Key(cancel, VK_RETURN);
    EXPECT_TRUE(program_->WaitFor("Enter to press Cancel", [&] { return !IsWindowVisible(dialog); }));
}

TEST_F(LastoraUiTest, LabelsThatGrowOrShrinkAndAResizedWindowAreDrawnWhole) {
    WriteSampleFiles();
    Start();
    static const TForm5 weights;
    Menu("WeightSettings1");
    HWND dialog = program_->WaitForForm("LASTORA weight settings:");
    ASSERT_NE(dialog, nullptr);
    HWND field = program_->Control(dialog, ControlId(weights, weights.SpinEdit5));
    HWND label = program_->Control(dialog, ControlId(weights, weights.Label10));

    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"220", "lbs = 99 kg"},       // grows by a digit as the last key is typed
        {"1", "lbs = 0 kg"},          // shrinks
        {"43308", "lbs = 19640 kg"},  // grows again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LastoraProcess::TypeInto(field, c.typed);
        ASSERT_TRUE(program_->WaitForText(label, c.shown));
        EXPECT_TRUE(ShowsAsRepainted(dialog, label));
    }
    ASSERT_TRUE(program_->Answer(dialog, ControlId(weights, weights.Button2)));

    // The main window's sizable frame dragged larger and back: banner, boxes
    // and their frames as a full repaint draws them.
    for (SIZE size : {SIZE{700, 600}, SIZE{425, 425}}) {
        SCOPED_TRACE(size.cx);
        SetWindowPos(main_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client;
        GetClientRect(main_, &client);
        EXPECT_TRUE(ShowsAsRepainted(main_, client));
    }
}

// Switching groups from the menu takes the keyboard to the weight field shown;
// the arrow keys switch them from the radio buttons; Alt+letter still works.
TEST_F(LastoraUiTest, KeyboardFollowsTheGroupSwitches) {
    WriteSampleFiles();
    Start();
    const TForm1& f = MainFormDesign();
    EXPECT_TRUE(program_->WaitFor("the cargo field to have the focus",
                                  [&] { return program_->Focus() == Control(f.SpinEdit1); }));
    Menu("LoadFuel1");
    ASSERT_TRUE(Shows(f.GroupBox2, f.GroupBox1));
    EXPECT_TRUE(program_->WaitFor("the fuel field to have the focus",
                                  [&] { return program_->Focus() == Control(f.SpinEdit2); }));
    ASSERT_TRUE(program_->Press(main_, {'7', VK_DOWN}));
    EXPECT_TRUE(Reads(f.SpinEdit2, "6"));
    EXPECT_EQ(TextOf(f.Label5), "5000 lbs = 2267 kg");

    // Up and Down in the radio buttons select the button they move to.
    HWND cargoButton = Control(f.RadioButton1), fuelButton = Control(f.RadioButton2);
    LastoraProcess::ClickAt(fuelButton, 4, 4);
    EXPECT_TRUE(
        program_->WaitFor("the fuel button to have the focus", [&] { return program_->Focus() == fuelButton; }));
    LastoraProcess::Key(fuelButton, VK_UP);
    EXPECT_TRUE(Shows(f.GroupBox1, f.GroupBox2));
    EXPECT_EQ(SendMessageA(cargoButton, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(program_->Focus(), cargoButton);
    LastoraProcess::Key(cargoButton, VK_DOWN);
    EXPECT_TRUE(Shows(f.GroupBox2, f.GroupBox1));
    EXPECT_EQ(program_->Focus(), fuelButton);

    // Alt+H opens the Help menu, and the program goes on answering.
    ASSERT_TRUE(program_->Press(main_, {'H'}, VK_MENU));
    EXPECT_TRUE(program_->WaitFor("the Help menu", [&] { return program_->Menu() != nullptr; }));
    EXPECT_TRUE(program_->Answers(main_, 20000)) << "the program stopped answering";
    ASSERT_TRUE(program_->Press(main_, {VK_ESCAPE, VK_ESCAPE}));
    EXPECT_TRUE(program_->WaitFor("the menu to close", [&] { return program_->Menu() == nullptr; }));

    LastoraProcess::CloseWindow(main_);
    Confirm(kSaveQuestion, IDNO);
    ASSERT_TRUE(program_->WaitForExit());
}

// Whether each line of a box's text shows whole, none broken in two: set in
// the system's message font, as boxes are, each fits the text's width.
::testing::AssertionResult LinesWhole(HWND box) {
    HWND text = nullptr;
    for (HWND child : Children(box))
        if (Text(child) == LastoraProcess::BoxText(box)) text = child;
    if (!text) return ::testing::AssertionFailure() << "no text in the box";
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT room;
    GetClientRect(text, &room);
    std::string broken;
    const std::string all = Text(text) + "\n";
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = all.substr(start, end - start);
        RECT extent{0, 0, 0, 0};
        DrawTextA(dc, line.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
        if (extent.right > room.right)
            broken += "\"" + line + "\" needs " + std::to_string(extent.right) + " pixels of " +
                      std::to_string(room.right) + "; ";
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    if (broken.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << broken;
}

// Where no program opens web pages (this prefix registers none for .html,
// as a stripped Windows), F1 says in the error box that the manual could not
// be opened, and where it is: its full path, on a line of its own that the
// box is wide enough for, in an aircraft folder as deep as a simulator's.
TEST_F(LastoraUiTest, HelpWithoutAProgramForWebPagesNamesTheManual) {
    HKEY html = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ".html", 0, KEY_READ, &html) == ERROR_SUCCESS) {
        RegCloseKey(html);
        GTEST_SKIP() << "a program is registered for .html here";
    }
    std::string deep = folder_.Path();
    std::vector<std::string> made;
    for (const char* part :
         {"Microsoft Games", "Flight Simulator 2002 - full-length install", "Aircraft", "Orvanta Cargo - freighter"}) {
        deep += std::string("\\") + part;
        CreateDirectoryA(deep.c_str(), nullptr);
        made.insert(made.begin(), deep);
    }
    for (const auto& [name, contents] : {std::pair{"Aircraft.cfg", kAircraft}, std::pair{"Lastora.cfg", kSettings}}) {
        std::FILE* file = std::fopen((deep + "\\" + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(contents, file);
        std::fclose(file);
        made.insert(made.begin(), deep + "\\" + name);
    }
    program_ = std::make_unique<LastoraProcess>(ProgramPath(), deep);
    main_ = program_->WaitForForm(kMainCaption, LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(main_, nullptr);
    ASSERT_TRUE(program_->Press(main_, {VK_F1}));
    HWND error = program_->WaitForBox("Lastora");
    ASSERT_NE(error, nullptr) << "F1 said nothing";
    EXPECT_EQ(LastoraProcess::BoxText(error),
              "Unable to open the manual, which stands beside Lastora.exe in the aircraft's folder:\n\n" + deep +
                  "\\LastoraHelp.html\n\nOpen that file with a web browser.");
    EXPECT_TRUE(LinesWhole(error));
    ASSERT_TRUE(program_->Answer(error, IDOK));
    LastoraProcess::CloseWindow(main_);
    EXPECT_TRUE(EndsWithoutQuestion());
    ASSERT_TRUE(program_->WaitForExit());
    program_.reset();
    for (const std::string& path : made)
        if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
}

// In the open preset list the arrow keys only move the highlight: passing
// "Random Load ..." rolls nothing, Esc puts the box back, and the item the
// list closes on with Enter or Alt+Up applies. In the closed box an arrow
// key applies its item at once.
TEST_F(LastoraUiTest, BrowsingTheOpenPresetListAppliesOnlyTheItemItClosesOn) {
    WriteSampleFiles();
    Start();
    const TForm1& f = MainFormDesign();
    HWND combo = Control(f.ComboBox1), field = FindWindowExA(combo, nullptr, "Edit", nullptr);
    HWND picture = Control(f.Image1);
    auto dropped = [&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
    auto closed = [&] { return !dropped(); };
    EXPECT_TRUE(program_->WaitFor("the cargo field to have the focus",
                                  [&] { return program_->Focus() == Control(f.SpinEdit1); }));
    ASSERT_TRUE(program_->Press(main_, {VK_TAB}));
    ASSERT_TRUE(program_->WaitFor("the preset box to have the focus", [&] { return program_->Focus() == field; }));

    // Up four times reaches the first item from anywhere: "Random Load ...".
    ASSERT_TRUE(program_->Press(main_, {VK_F4, VK_UP, VK_UP, VK_UP, VK_UP, VK_DOWN}));
    ASSERT_TRUE(program_->WaitFor("the list to open", dropped));
    ASSERT_TRUE(program_->Handled(picture));
    EXPECT_EQ(TextOf(f.SpinEdit1), "5000");
    EXPECT_EQ(TextOf(f.Label5), "5000 lbs = 2267 kg");
    ASSERT_TRUE(program_->Press(main_, {VK_ESCAPE}));
    ASSERT_TRUE(program_->WaitFor("the list to close", closed));
    ASSERT_TRUE(program_->Handled(picture));
    EXPECT_EQ(TextOf(f.SpinEdit1), "5000");
    EXPECT_EQ(TextOf(f.ComboBox1), "manual cargo load ...");

    ASSERT_TRUE(program_->Press(main_, {VK_F4, VK_UP, VK_UP, VK_UP, VK_UP, VK_DOWN, VK_DOWN}));
    ASSERT_TRUE(program_->Handled(picture));
    EXPECT_EQ(TextOf(f.SpinEdit1), "5000");
    ASSERT_TRUE(program_->Press(main_, {VK_RETURN}));
    EXPECT_TRUE(Reads(f.SpinEdit1, "5721"));  // "Half Load"
    EXPECT_TRUE(closed());

    ASSERT_TRUE(program_->Press(main_, {VK_F4, VK_DOWN}));
    ASSERT_TRUE(program_->Handled(picture));
    EXPECT_EQ(TextOf(f.SpinEdit1), "5721");
    ASSERT_TRUE(program_->Press(main_, {VK_UP}, VK_MENU));
    EXPECT_TRUE(Reads(f.SpinEdit1, "0"));  // "Empty Load"
    EXPECT_TRUE(program_->WaitFor("the list to close", closed));

    ASSERT_TRUE(program_->Press(main_, {VK_UP}));
    EXPECT_TRUE(Reads(f.SpinEdit1, "5721"));
    EXPECT_EQ(TextOf(f.ComboBox1), "Half Load");

    // A click on an item of the open list applies it.
    ASSERT_TRUE(program_->Press(main_, {VK_F4}));
    ASSERT_TRUE(program_->WaitFor("the list to open", dropped));
    HWND list = nullptr;  // the shown drop-down list, a window of the desktop's
    while ((list = FindWindowExA(nullptr, list, "ComboLBox", nullptr)) && !IsWindowVisible(list)) {
    }
    ASSERT_NE(list, nullptr);
    const int rowHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    LastoraProcess::ClickAt(list, 5, rowHeight + rowHeight / 2);  // "Full Load"
    EXPECT_TRUE(Reads(f.SpinEdit1, "11442"));
    EXPECT_TRUE(program_->WaitFor("the list to close", closed));

    LastoraProcess::CloseWindow(main_);
    Confirm(kSaveQuestion, IDNO);
    ASSERT_TRUE(program_->WaitForExit());
}

// The splash screen takes no clicks or keys until its time is up: neither the
// system's close (Alt+F4) nor a click ends it early.
TEST_F(LastoraUiTest, SplashScreenCannotBeClosedEarly) {
    folder_.Write("Aircraft.cfg", kAircraft);
    folder_.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=600000\r\n");
    program_ = std::make_unique<LastoraProcess>(folder_);
    HWND splash = program_->WaitForForm("Lastora", LastoraProcess::kStartTimeoutMs);
    ASSERT_NE(splash, nullptr);
    static const TForm2 design;
    HWND picture = program_->Control(splash, ControlId(design, design.Image1));

    PostMessageA(splash, WM_SYSKEYDOWN, VK_F4, 0x20000001);  // Alt held
    PostMessageA(splash, WM_SYSKEYUP, VK_F4, 0xE0000001);
    PostMessageA(splash, WM_SYSCOMMAND, SC_CLOSE, 0);
    LastoraProcess::ClickAt(picture, 100, 100);
    ASSERT_TRUE(program_->Handled(picture));
    EXPECT_TRUE(IsWindowVisible(splash)) << "the splash screen closed early";
    EXPECT_EQ(program_->Form(kMainCaption), nullptr);
}

}  // namespace
