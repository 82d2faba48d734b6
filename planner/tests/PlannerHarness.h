#pragma once
// Runs the planner's four windows headless in a temporary aircraft folder,
// with scripted answers for its boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/About.h"
#include "core/Dialogs.h"
#include "forms/LoadPlan.h"
#include "forms/MainForm.h"
#include "core/Random.h"
#include "forms/StartScreen.h"
#include "forms/WeightS.h"

class ScriptedDialogs : public DialogBoxes {
public:
    std::deque<Answer> answers;      // the next confirmations' answers
    std::vector<std::string> shown;  // every box, e.g. "confirm: ...", "error: ..."
    int beeps = 0;

    void ShowMessage(const std::string& text) override { shown.push_back("message: " + text); }
    Answer Confirm(const std::string& question) override {
        shown.push_back("confirm: " + question);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << question;
            return Answer::Cancel;
        }
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowError(const std::string& text) override {
        shown.push_back("error: " + text);
        if (onError) onError();
    }
    std::function<void()> onError;  // runs while an error box shows
    void Beep() override { ++beeps; }
};

// Modal windows: the splash screen waits for its timer; the others run the
// test's script, then close if the script left them open.
class ScriptedModalLoop : public ModalLoop {
public:
    std::function<void(TForm&)> script;
    std::vector<std::string> shownForms;

    void Run(TForm& form) override {
        shownForms.push_back(form.Name);
        if (&form == Form2) {
            Form2->Timer1.Elapse();
            return;
        }
        if (script) RunAction([&] { script(form); });
        if (form.Visible()) form.Close();
    }
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class PlannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("planner-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);

        LoadPlan = TLoadPlan{};
        Application = TApplication{};
        Application.Modal = &modal;
        SetDialogs(&dialogs);
        form1 = std::make_unique<TForm1>();
        Form1 = form1.get();
        form2 = std::make_unique<TForm2>();
        Form2 = form2.get();
        form3 = std::make_unique<TForm3>();
        Form3 = form3.get();
        form5 = std::make_unique<TForm5>();
        Form5 = form5.get();
        SeedRandom(1);
    }

    void TearDown() override {
        SetDialogs(nullptr);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // The program's start: the main window's first showing.
    void Start() {
        RunAction([] { Form1->Show(); });
    }

    // A command of the main window, run as the event loop runs it.
    template <typename Handler>
    void Do(Handler handler) {
        RunAction(handler);
    }

    // The user pressing a push button: it takes the focus first.
    void Press(TForm& form, TButton& button) {
        form.FocusControl(button);
        RunAction([&] { button.Click(); });
    }

    // The user typing into a field entered by keyboard (its text selected).
    void Type(TForm& form, TSpinEdit& field, const std::string& keys) {
        form.FocusControl(field);
        bool selected = true;
        for (char key : keys) {
            if (!TSpinEdit::IsValidChar(key)) continue;  // the window system refuses it with a beep
            std::string text = selected ? "" : field.Text();
            if (field.MaxLength > 0 && static_cast<int>(text.size()) >= field.MaxLength) continue;
            selected = false;
            text += key;
            RunAction([&] { field.UserEdited(text); });
        }
    }

    std::string Aircraft() const { return ReadFile(folder_ / "Aircraft.cfg"); }
    std::string Settings() const { return ReadFile(folder_ / "Lastora.cfg"); }
    void SetAircraft(const std::string& text) { WriteFile(folder_ / "Aircraft.cfg", text); }
    void SetSettings(const std::string& text) { WriteFile(folder_ / "Lastora.cfg", text); }
    const std::filesystem::path& Folder() const { return folder_; }

    ScriptedDialogs dialogs;
    ScriptedModalLoop modal;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm5> form5;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
