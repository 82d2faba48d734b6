#pragma once
#include "core/Dialogs.h"
#include "core/Shell.h"

// The planner's boxes as system message boxes, centred on the screen,
// modal to the window that is active, their buttons worded as the program's
// texts are whatever the language of Windows.
class NativeDialogs : public DialogBoxes {
public:
    void ShowMessage(const std::string& text) override;
    Answer Confirm(const std::string& question) override;
    void ShowError(const std::string& text) override;
    void Beep() override;
};

// Documents handed to the system's shell.
class NativeShell : public ShellService {
public:
    bool Open(const char* verb, const char* document, const char* parameters, const char* directory) override;
    std::string FullPath(const std::string& document) const override;
};
