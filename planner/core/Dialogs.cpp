#include "Dialogs.h"

namespace {

// Until a window system installs its boxes, questions are answered Cancel and
// nothing is shown, so nothing is ever written by accident.
class SilentDialogs : public DialogBoxes {
public:
    void ShowMessage(const std::string&) override {}
    Answer Confirm(const std::string&) override { return Answer::Cancel; }
    void ShowError(const std::string&) override {}
    void Beep() override {}
};

SilentDialogs silent;
DialogBoxes* current = &silent;

}  // namespace

DialogBoxes& Dialogs() {
    return *current;
}

void SetDialogs(DialogBoxes* dialogs) {
    current = dialogs ? dialogs : &silent;
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}
