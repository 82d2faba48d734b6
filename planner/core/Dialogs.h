#pragma once
#include <string>

// The planner's message, confirmation and error boxes, and the default beep.
// The window system supplies the real boxes; tests supply scripted answers.
enum class Answer { Yes, No, Cancel };

class DialogBoxes {
public:
    virtual ~DialogBoxes() = default;
    virtual void ShowMessage(const std::string& text) = 0;    // caption "Lastora", OK
    virtual Answer Confirm(const std::string& question) = 0;  // caption "Confirm", Yes/No/Cancel
    virtual void ShowError(const std::string& text) = 0;      // text already with its final period
    virtual void Beep() = 0;
};

DialogBoxes& Dialogs();
void SetDialogs(DialogBoxes* dialogs);

// An error's message as the error box shows it: a final "." is added when the
// last character's code is above that of "." (letters and digits, not "!" or ")").
std::string ErrorBoxText(const std::string& message);

// Runs one user action; an error that ends it is shown in the error box and the
// program goes on.
template <typename Action>
void RunAction(Action&& action);

#include <exception>

template <typename Action>
void RunAction(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Dialogs().ShowError(ErrorBoxText(error.what()));
    }
}
