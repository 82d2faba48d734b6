#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "forms/About.h"
#include "forms/MainForm.h"
#include "forms/WeightS.h"

// One run of the real Lastora.exe in a test folder, driven from outside with
// window messages and keyboard input, as a user's mouse and keys would. The
// waits are generous, for a busy machine where Wine runs emulated; they only
// matter when something is wrong. A program still running when the object
// goes is ended.
class LastoraProcess {
public:
    static constexpr DWORD kTimeoutMs = 60000;
    static constexpr DWORD kStartTimeoutMs = 180000;  // until the first window shows

    explicit LastoraProcess(const TestFolder& folder);
    // Another copy of the program, started in `folder` (an unpacked release).
    LastoraProcess(const std::string& program, const std::string& folder);
    ~LastoraProcess();
    LastoraProcess(const LastoraProcess&) = delete;
    LastoraProcess& operator=(const LastoraProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return processId_; }
    bool Running() const;
    ::testing::AssertionResult WaitForExit();
    // The ended program's exit code (STILL_ACTIVE while it runs).
    DWORD ExitCode() const;

    // Waits until `condition` holds and the program has finished the handler
    // that made it so; the failure names `what`.
    ::testing::AssertionResult WaitFor(const std::string& what, const std::function<bool()>& condition,
                                       DWORD timeoutMs = kTimeoutMs) const;
    ::testing::AssertionResult WaitForText(HWND window, const std::string& expected) const;

    // The program's visible window of our own class with that caption, or nullptr.
    HWND Form(const std::string& caption) const;
    HWND WaitForForm(const std::string& caption, DWORD timeoutMs = kTimeoutMs) const;
    // A control of a form by its ID (see ControlIds.h).
    HWND Control(HWND form, int id) const;

    // The program's open drop-down menu, or nullptr.
    HWND Menu() const;

    // Message boxes: the program's visible box with that caption, or nullptr.
    HWND Box(const std::string& caption) const;
    HWND WaitForBox(const std::string& caption, DWORD timeoutMs = kTimeoutMs) const;
    static std::string BoxText(HWND box);
    static std::string ButtonText(HWND box, int button);
    // Clicks a button of a box or of one of the program's forms, by its ID,
    // and waits until the box or form has gone.
    ::testing::AssertionResult Answer(HWND box, int button) const;

    // Input, queued in the program's order.
    static void Click(HWND button);
    static void ClickAt(HWND window, int x, int y);
    static void TypeInto(HWND field, const std::string& keys);     // replaces the whole text
    static void TypeAtCaret(HWND field, const std::string& keys);  // "\b" is Backspace
    static void Key(HWND window, WORD key);
    static void Paste(HWND field, const std::string& text);  // over the whole text
    static void MenuCommand(HWND form, int id);
    static void CloseWindow(HWND form);  // as the title bar's close button
    // A key pressed on the real keyboard while `form` is in front.
    ::testing::AssertionResult Shortcut(HWND form, WORD key, bool control) const;
    // Keys pressed on the real keyboard, one after the other, while `form`
    // is in front and `modifier` (e.g. VK_MENU for Alt; 0: none) is held.
    ::testing::AssertionResult Press(HWND form, const std::vector<WORD>& keys, WORD modifier = 0) const;

    // Waits until the program has handled everything posted to its windows
    // before this call: a barrier for a check that nothing happened.
    // `painted` is a window of the program's own painted controls (a picture).
    ::testing::AssertionResult Handled(HWND painted) const;

    // The window that has the program's keyboard focus, or nullptr.
    HWND Focus() const;
    // Whether the program answers a message within `timeoutMs`.
    bool Answers(HWND window, DWORD timeoutMs) const;

    // What the screen shows of `area` (client coordinates of `window`), once
    // the program has finished painting it.
    std::vector<std::uint32_t> PictureOf(HWND window, RECT area) const;
    // The same for `area` in screen coordinates; `window` is the program's
    // window painting it.
    std::vector<std::uint32_t> SettledScreen(HWND window, RECT area) const;

private:
    void Settle() const;
    HWND FindTopLevel(const std::function<bool(HWND)>& match) const;

    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
};

// The Lastora.exe that the tests start: the one beside their own folder.
std::string ProgramPath();

// A window's text, read across processes.
std::string Text(HWND window);

// Every window below `parent`, and the one with a control's ID (nullptr when
// its control has no window of its own).
std::vector<HWND> Children(HWND parent);
HWND ChildWithId(HWND parent, int id);

// The main window as the forms build it, windowless: it names the program's
// controls and commands (ControlIds.h); the about box and the weight
// settings dialog likewise.
const TForm1& MainFormDesign();
const TForm3& AboutDesign();
const TForm5& WeightsDesign();
