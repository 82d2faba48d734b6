#include "SaveRun.h"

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

// The planner's windows and boxes, as a start makes them, for one run.
class Planner {
public:
    Planner() : boxes_(&dialogs) {
        LoadPlan = TLoadPlan{};
        Application = TApplication{};
        Application.Modal = &modal;
        Form1 = &form1_;
        Form2 = &form2_;
        Form3 = &form3_;
        Form5 = &form5_;
        SeedRandom(1);
    }

    YesDialogs dialogs;
    ScriptedModalLoop modal;

private:
    struct Boxes {
        explicit Boxes(DialogBoxes* boxes) { SetDialogs(boxes); }
        ~Boxes() { SetDialogs(nullptr); }
    } boxes_;
    TForm1 form1_;
    TForm2 form2_;
    TForm3 form3_;
    TForm5 form5_;
};

}  // namespace

std::vector<std::string> RunStart() {
    Planner planner;
    RunAction([] { Form1->Show(); });
    return planner.dialogs.shown;
}

std::vector<std::string> RunSave(SaveKind kind, const std::vector<int32_t>& values,
                                 const std::function<void()>& saving) {
    Planner planner;
    ScriptedModalLoop& modal = planner.modal;
    YesDialogs& dialogs = planner.dialogs;
    RunAction([] { Form1->Show(); });
    if (kind == SaveKind::Plan) {
        RunAction([&] {
            Form1->SpinEdit1.SetValue(values.at(0));
            Form1->SpinEdit2.SetValue(values.at(1));
        });
        saving();
        RunAction([] { SavePlan(); });
    } else {
        modal.script = [&] {
            Form5->SpinEdit1.SetValue(values.at(0));
            Form5->SpinEdit2.SetValue(values.at(1));
            Form5->SpinEdit4.SetValue(values.at(2));
            Form5->SpinEdit5.SetValue(values.at(3));
            saving();
            Form5->Button1Click();
        };
        RunAction([] { Form1->WeightSettings1Click(); });
    }
    return dialogs.shown;
}
