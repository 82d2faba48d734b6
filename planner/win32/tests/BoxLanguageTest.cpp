// The planner's boxes word their buttons in the program's language whatever
// the language of Windows. Run in a German setup (accessibility.sh), where
// the system's own boxes speak German.
#include <windows.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "LastoraProcess.h"
#include "NativeDialogs.h"

namespace {

// The buttons of the box that `show` opens on this thread, read from another
// thread, which then answers with `key` typed as a user would, or with the
// Yes button's click when `key` is 0. A box the key does not close is
// cancelled.
struct BoxSeen {
    std::string yes, no, cancel;
};

struct Watch {
    const char* caption;
    char key;
    DWORD thread;
    BoxSeen seen;
};

HWND FindBox(const char* caption) {
    HWND box = FindWindowA("#32770", caption);
    return box && IsWindowVisible(box) ? box : nullptr;
}

DWORD WINAPI WatchAndAnswer(void* data) {
    Watch& watch = *static_cast<Watch*>(data);
    for (int tries = 0; tries < 600; ++tries, Sleep(100)) {
        HWND box = FindBox(watch.caption);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!box || !GetGUIThreadInfo(watch.thread, &info) || !info.hwndFocus) continue;
        watch.seen = {Text(GetDlgItem(box, IDYES)), Text(GetDlgItem(box, IDNO)), Text(GetDlgItem(box, IDCANCEL))};
        if (watch.key)
            PostMessageA(info.hwndFocus, WM_CHAR, static_cast<WPARAM>(watch.key), 1);
        else
            PostMessageA(box, WM_COMMAND, IDYES, 0);
        for (int wait = 0; wait < 100 && FindBox(watch.caption); ++wait) Sleep(100);
        if (FindBox(watch.caption)) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return 0;
}

BoxSeen WatchBox(const char* caption, char key, const std::function<void()>& show) {
    Watch watch{caption, key, GetCurrentThreadId(), {}};
    HANDLE watcher = CreateThread(nullptr, 0, WatchAndAnswer, &watch, 0, nullptr);
    show();
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    return watch.seen;
}

TEST(GermanSetup, ConfirmationButtonsReadAsTheProgramAndYAnswersYes) {
    const BoxSeen system = WatchBox(
        "System", 0, [] { EXPECT_EQ(MessageBoxA(nullptr, "?", "System", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES); });
    EXPECT_NE(system.yes, "&Yes")
        << "the system's boxes are not German here (run through accessibility.sh): the test would prove nothing";

    NativeDialogs dialogs;
    Answer answer = Answer::Cancel;
    const BoxSeen ours =
        WatchBox("Confirm", 'y', [&] { answer = dialogs.Confirm("Update aircraft configuration file?"); });
    EXPECT_EQ(ours.yes, "&Yes");
    EXPECT_EQ(ours.no, "&No");
    EXPECT_EQ(ours.cancel, "Cancel");
    EXPECT_EQ(answer, Answer::Yes);
}

}  // namespace
