// Runs one of the planner's real save procedures headless in the current
// folder, answering Yes to its question, so that a test can kill it at any
// system call:
//   SaveProcedure plan <cargo> <fuel>                      the main window's save
//   SaveProcedure weights <empty> <takeoff> <cargo> <fuel>  the weight dialog's OK
// The program starts as Lastora does (reading both files), sets the values,
// then writes kSavingMarker to its standard output with one write(2): every
// system call after that one is part of the save. Exits 0 when the save
// showed no box but its question, 1 otherwise (the boxes on standard error).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "SaveProcedureMarker.h"
#include "core/Dialogs.h"
#include "core/Random.h"
#include "forms/About.h"
#include "forms/LoadPlan.h"
#include "forms/MainForm.h"
#include "forms/StartScreen.h"
#include "forms/WeightS.h"

namespace {

class YesDialogs : public DialogBoxes {
public:
    std::vector<std::string> shown;

    void ShowMessage(const std::string& text) override { shown.push_back("message: " + text); }
    Answer Confirm(const std::string&) override { return Answer::Yes; }
    void ShowError(const std::string& text) override { shown.push_back("error: " + text); }
    void Beep() override {}
};

// The splash screen ends at once; any other modal window runs `script`.
class ScriptedModalLoop : public ModalLoop {
public:
    std::function<void()> script;

    void Run(TForm& form) override {
        if (&form == Form2) {
            Form2->Timer1.Elapse();
            return;
        }
        if (script) RunAction(script);
        if (form.Visible()) form.Close();
    }
};

void MarkSaving() {
    const std::string marker = kSavingMarker;
    if (write(STDOUT_FILENO, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) std::exit(2);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: SaveProcedure plan <cargo> <fuel>\n"
                 "       SaveProcedure weights <empty> <takeoff> <cargo> <fuel>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool plan = args.size() == 3 && args[0] == "plan";
    const bool weights = args.size() == 5 && args[0] == "weights";
    if (!plan && !weights) return Usage();
    std::vector<int32_t> values;
    for (size_t i = 1; i < args.size(); ++i) values.push_back(std::atoi(args[i].c_str()));

    YesDialogs dialogs;
    ScriptedModalLoop modal;
    SetDialogs(&dialogs);
    Application.Modal = &modal;
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    TForm5 form5;
    Form1 = &form1;
    Form2 = &form2;
    Form3 = &form3;
    Form5 = &form5;
    SeedRandom(1);

    RunAction([] { Form1->Show(); });
    if (plan) {
        RunAction([&] {
            Form1->SpinEdit1.SetValue(values[0]);
            Form1->SpinEdit2.SetValue(values[1]);
        });
        MarkSaving();
        RunAction([] { SavePlan(); });
    } else {
        modal.script = [&] {
            Form5->SpinEdit1.SetValue(values[0]);
            Form5->SpinEdit2.SetValue(values[1]);
            Form5->SpinEdit4.SetValue(values[2]);
            Form5->SpinEdit5.SetValue(values[3]);
            MarkSaving();
            Form5->Button1Click();
        };
        RunAction([] { Form1->WeightSettings1Click(); });
    }
    SetDialogs(nullptr);
    for (const std::string& box : dialogs.shown) std::fprintf(stderr, "%s\n", box.c_str());
    return dialogs.shown.empty() ? 0 : 1;
}
