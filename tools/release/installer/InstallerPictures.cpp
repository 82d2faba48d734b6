// Takes the manual's pictures of the installer and the uninstaller: it runs
// them as a pilot does, page by page, and copies each page from the screen
// into a bitmap. Run by tools/screenshot.sh --installer, which passes
//   ORV_SETUP     the installer,
//   ORV_AIRCRAFT  the Orvanta's folder, where the simulator's registry entry leads,
//   ORV_EMPTY     a folder without Aircraft.cfg and no simulator either, which
//                 the installer refuses on both pages,
//   ORV_PICTURES  the folder for the bitmaps (name.bmp, one per picture),
//   ORV_SPACE     the file for the space the pictured installer shows
//                 ("Space required: 1168 KB"), which its test holds to the
//                 installer's own figure and the manual's.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScreenCapture.h"

namespace {

const char* const kSetupCaption = "Orvanta Lastora and vandrel 1.0 Setup";
const char* const kUninstallCaption = "Orvanta Lastora and vandrel 1.0 Uninstall";
// The buttons and the folder field of NSIS's windows.
const int kNext = 1, kFolderField = 1019;

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        std::fprintf(stderr, "%s is not set\n", name);
        std::exit(2);
    }
    return value;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "installer pictures: %s\n", what.c_str());
    std::exit(1);
}

// Copies the window from the screen into a 24-bit bitmap file.
void SaveWindow(HWND window, const std::string& name) {
    // What the program painted last has to reach the screen first.
    Sleep(1500);
    RECT area;
    GetWindowRect(window, &area);
    const std::string path = Setting("ORV_PICTURES") + "\\" + name + ".bmp";
    if (!SaveScreenBitmap(area, path)) Fail("cannot write " + path);
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::printf("%s: %d x %d\n", name.c_str(), width, height);
}

struct Search {
    const char* caption;
    HWND except;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (!search->caption) {
        if (IsWindowVisible(window)) std::fprintf(stderr, "  shown: \"%s\"\n", caption);
        return TRUE;
    }
    // NSIS's uninstaller puts a blank after its caption.
    const bool named = std::string(caption).rfind(search->caption, 0) == 0;
    if (window == search->except || !IsWindowVisible(window) || !named) return TRUE;
    search->found = window;
    return FALSE;
}

// A shown top-level window whose caption starts with this, other than
// <except>; NSIS's message boxes carry the installer's own caption.
HWND WaitForWindow(const char* caption, HWND except = nullptr) {
    for (int tries = 0; tries < 600; ++tries) {
        Search search{caption, except, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(100);
    }
    Search all{nullptr, nullptr, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&all));
    Fail(std::string("no window \"") + caption + "\"");
}

void WaitUntilGone(HWND window) {
    for (int tries = 0; tries < 600 && IsWindow(window); ++tries) Sleep(100);
    if (IsWindow(window)) Fail("a window stays open");
}

// As a click on the button: its parent gets the command.
void Press(HWND window, int button) {
    HWND control = GetDlgItem(window, button);
    if (!control) Fail("no button " + std::to_string(button));
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A control of the page, found through the page inside the window.
HWND PageControl(HWND window, int id) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HWND control = GetDlgItem(child, id)) return control;
    Fail("no control " + std::to_string(id) + " on the page");
}

BOOL CALLBACK FindTree(HWND child, LPARAM found) {
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, WC_TREEVIEWA) != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// Ticks the second component (the gauge on the panel) with a click on its
// box: NSIS looks up the item under the cursor where the click was.
void TickSecondComponent(HWND window) {
    HWND tree = nullptr;
    EnumChildWindows(window, FindTree, reinterpret_cast<LPARAM>(&tree));
    if (!tree) Fail("no components' tree");
    const int row = static_cast<int>(SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0));
    POINT box{8, row + row / 2};
    ClientToScreen(tree, &box);
    SetCursorPos(box.x, box.y);
    Sleep(200);
    POINT client{8, row + row / 2};
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    PostMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

BOOL CALLBACK FindSpace(HWND child, LPARAM found) {
    char text[1024] = "";
    // GetWindowText reads no control of another process: the message does.
    SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    const std::string words = text;
    const size_t start = words.find("Space required: "), end = words.find(" KB", start);
    if (start == std::string::npos || end == std::string::npos) return TRUE;
    *reinterpret_cast<std::string*>(found) = words.substr(start, end + 3 - start);
    return FALSE;
}

// Writes the space the page shows into ORV_SPACE.
void RecordSpace(HWND window) {
    std::string space;
    EnumChildWindows(window, FindSpace, reinterpret_cast<LPARAM>(&space));
    if (space.empty()) Fail("no space required on the page");
    FILE* file = std::fopen(Setting("ORV_SPACE").c_str(), "wb");
    if (!file || std::fprintf(file, "%s\n", space.c_str()) < 0 || std::fclose(file) != 0)
        Fail("cannot write ORV_SPACE");
    std::printf("%s\n", space.c_str());
}

// The install or uninstall is done when the button that goes on is enabled again.
void WaitUntilDone(HWND window) {
    Sleep(500);
    for (int tries = 0; tries < 600 && !IsWindowEnabled(GetDlgItem(window, kNext)); ++tries) Sleep(100);
}

void Start(const std::string& program, const std::string& arguments) {
    std::string line = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        Fail("cannot start " + program);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// The focus on Next, as after a click on Browse: no caret over the folder's first letter.
void FocusNext(HWND window) {
    SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(window, kNext)), TRUE);
}

// Types a folder the page refuses, takes the box that says why, and puts <folder> back.
void TakeRefusal(HWND setup, const std::string& refused, const std::string& folder, const std::string& name) {
    HWND field = PageControl(setup, kFolderField);
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(refused.c_str()));
    Press(setup, kNext);
    HWND refusal = WaitForWindow(kSetupCaption, setup);
    SaveWindow(refusal, name);
    PostMessageA(refusal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntilGone(refusal);
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    FocusNext(setup);
}

}  // namespace

int main() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string aircraft = Setting("ORV_AIRCRAFT"), empty = Setting("ORV_EMPTY");
    // As a pilot starts it: the gauge on the panel is not chosen.
    Start(Setting("ORV_SETUP"), "");
    HWND setup = WaitForWindow(kSetupCaption);
    SaveWindow(setup, "setup-1-welcome");
    Press(setup, kNext);
    Sleep(500);
    TakeRefusal(setup, empty, aircraft, "setup-2-no-aircraft-file");
    SaveWindow(setup, "setup-2-aircraft");
    Press(setup, kNext);
    Sleep(500);
    char simulator[MAX_PATH] = "";
    // GetWindowText reads no control of another process: the message does.
    SendMessageA(PageControl(setup, kFolderField), WM_GETTEXT, sizeof simulator, reinterpret_cast<LPARAM>(simulator));
    FocusNext(setup);
    SaveWindow(setup, "setup-3-simulator");
    TakeRefusal(setup, empty, simulator, "setup-3-no-simulator");
    Sleep(500);
    Press(setup, kNext);
    Sleep(500);
    SaveWindow(setup, "setup-4-components");
    RecordSpace(setup);
    // The gauge chosen, so that the details show where its line went.
    TickSecondComponent(setup);
    Sleep(300);
    Press(setup, kNext);
    WaitUntilDone(setup);
    SaveWindow(setup, "setup-5-installed");
    Press(setup, kNext);
    Sleep(500);
    SaveWindow(setup, "setup-6-finish");
    Press(setup, kNext);
    WaitUntilGone(setup);

    // The uninstaller runs from a copy of itself, in a process of its own.
    Start(aircraft + "\\Uninstall Lastora.exe", "");
    HWND uninstall = WaitForWindow(kUninstallCaption);
    SaveWindow(uninstall, "setup-7-uninstall");
    Press(uninstall, kNext);
    HWND question = WaitForWindow(kUninstallCaption, uninstall);
    SaveWindow(question, "setup-8-original-question");
    PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    WaitUntilGone(question);
    WaitUntilDone(uninstall);
    SaveWindow(uninstall, "setup-9-uninstalled");
    Press(uninstall, kNext);
    WaitUntilGone(uninstall);
    return 0;
}
