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

}  // namespace

std::vector<std::string> RunSave(SaveKind kind, const std::vector<int32_t>& values,
                                 const std::function<void()>& saving) {
    YesDialogs dialogs;
    ScriptedModalLoop modal;
    struct Boxes {
        explicit Boxes(DialogBoxes* boxes) { SetDialogs(boxes); }
        ~Boxes() { SetDialogs(nullptr); }
    } boxes(&dialogs);
    LoadPlan = TLoadPlan{};
    Application = TApplication{};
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
