// What the installer leaves for Windows and the pilot, after installer_test.sh
// ran it silently over a simulator folder; the script passes
//   ORV_AIRCRAFT  the aircraft folder it was told to use,
//   ORV_GAUGES    the simulator's Gauges folder,
//   ORV_ORIGINAL  a copy of the aircraft file as it was,
//   ORV_SETUP     the installer.
// The Start menu entries start the right programs in the right folder, the
// entry in Windows' list of programs names the product and its uninstaller,
// and the planner started as its shortcut starts it saves a weight. A
// Lastora running from the folder stops Setup and the uninstaller before
// they change anything: silent ones with exit code 5, the uninstaller with
// its pages by a box that asks to close Lastora (Retry / Cancel).
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "LastoraProcess.h"
#include "PlannerSave.h"
#include "TestFiles.h"

namespace {

const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;
// One install per aircraft folder, named after it: the test's is "Orvanta".
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvanta Lastora (Orvanta)";

struct Shortcut {
    bool read = false;
    std::string target, startIn;
};

// A shell link as Explorer reads it.
Shortcut ReadShortcut(const std::string& name) {
    Shortcut shortcut;
    char programs[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, programs))) return shortcut;
    const std::string path = std::string(programs) + "\\Orvanta Lastora\\" + name + " (Orvanta).lnk";
    std::wstring widePath(path.begin(), path.end());
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            char target[MAX_PATH] = "", startIn[MAX_PATH] = "";
            if (SUCCEEDED(file->Load(widePath.c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
                SUCCEEDED(link->GetWorkingDirectory(startIn, MAX_PATH)))
                shortcut = {true, target, startIn};
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return shortcut;
}

std::string Value(const char* name) {
    char value[1024] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "(missing)";
    return value;
}

DWORD Number(const char* name) {
    DWORD value = 0, size = sizeof value;
    RegGetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

std::string Folder() {
    std::string folder = ScriptSetting("ORV_AIRCRAFT");
    EXPECT_FALSE(folder.empty());
    return folder;
}

TEST(Installer, StartMenuAndProgramListNameWhatItInstalled) {
    const std::string folder = Folder(), uninstaller = folder + "\\Uninstall Lastora.exe";
    const struct {
        const char* name;
        std::string target;
    } expected[] = {
        {"Lastora", folder + "\\Lastora.exe"},
        {"Lastora manual", folder + "\\LastoraHelp.html"},
        {"Uninstall Lastora", uninstaller},
    };
    for (const auto& entry : expected) {
        const Shortcut shortcut = ReadShortcut(entry.name);
        ASSERT_TRUE(shortcut.read) << entry.name;
        EXPECT_TRUE(SamePath(shortcut.target, entry.target)) << entry.name << ": " << shortcut.target;
        EXPECT_TRUE(SamePath(shortcut.startIn, folder)) << entry.name << " starts in " << shortcut.startIn;
        EXPECT_NE(GetFileAttributesA(shortcut.target.c_str()), INVALID_FILE_ATTRIBUTES) << shortcut.target;
    }

    EXPECT_EQ(Value("DisplayName"), "Orvanta Lastora and vandrel 1.0 (Orvanta)");
    EXPECT_EQ(Value("DisplayVersion"), "1.0");
    EXPECT_EQ(Value("Publisher"), "Havrin Simulations");
    EXPECT_TRUE(SamePath(Value("DisplayIcon"), folder + "\\Lastora.exe,0")) << Value("DisplayIcon");
    EXPECT_TRUE(SamePath(Value("UninstallString"), "\"" + uninstaller + "\"")) << Value("UninstallString");
    EXPECT_TRUE(SamePath(Value("GaugesFolder"), ScriptSetting("ORV_GAUGES"))) << Value("GaugesFolder");
    // Lastora.exe, the manual and the gauge, in KiB: more than the program
    // alone, less than two megabytes.
    WIN32_FILE_ATTRIBUTE_DATA program{};
    ASSERT_TRUE(GetFileAttributesExA((folder + "\\Lastora.exe").c_str(), GetFileExInfoStandard, &program));
    EXPECT_GT(Number("EstimatedSize"), program.nFileSizeLow / 1024);
    EXPECT_LT(Number("EstimatedSize"), 2048u);
}

// Runs a command line to its end; its exit code, or -1 when it did not start or end.
long long RunToEnd(std::string command) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return -1;
    CloseHandle(info.hThread);
    DWORD code = 0;
    const bool ended = WaitForSingleObject(info.hProcess, LastoraProcess::kStartTimeoutMs) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return ended ? static_cast<long long>(code) : -1;
}

// Every file of the folder and below, by name, with its contents.
void Snapshot(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Snapshot(folder + "\\" + name, prefix + name + "\\", files);
        else
            files[prefix + name] = ReadWholeFile(folder + "\\" + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    Snapshot(folder, "", files);
    return files;
}

struct WindowSearch {
    DWORD process;
    const std::string& caption;
    HWND except, found;
};

BOOL CALLBACK MatchWindowOf(HWND window, LPARAM data) {
    auto& wanted = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    if (owner != wanted.process || window == wanted.except || !IsWindowVisible(window) ||
        std::string(text).rfind(wanted.caption, 0) != 0)
        return TRUE;
    wanted.found = window;
    return FALSE;
}

// A shown top-level window of the process whose caption starts with this,
// other than <except>, once there is one; nullptr after a minute.
HWND WaitForWindowOf(DWORD process, const std::string& caption, HWND except = nullptr) {
    WindowSearch search{process, caption, except, nullptr};
    for (int tries = 0; tries < 600 && !search.found; ++tries) {
        EnumWindows(MatchWindowOf, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(100);
    }
    return search.found;
}

// The words of a message box (its static text, ID 0xFFFF).
std::string BoxWords(HWND box) {
    char text[1024] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

void Press(HWND window, int button) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

TEST(Installer, LastoraRunningFromTheFolderStopsSetupAndUninstallBeforeAnyChange) {
    const std::string folder = Folder();
    LastoraProcess lastora(folder + "\\Lastora.exe", folder);
    ASSERT_TRUE(lastora.Started());
    ASSERT_NE(lastora.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs), nullptr);
    const auto aircraft = Snapshot(folder), gauges = Snapshot(ScriptSetting("ORV_GAUGES"));
    const std::string entry = Value("InstallLocation");

    EXPECT_EQ(RunToEnd("\"" + ScriptSetting("ORV_SETUP") + "\" /S /PANEL \"/AIRCRAFT=" + folder + "\""), 5);
    // Run in place (_?=), so that the exit code is the uninstall's own.
    EXPECT_EQ(RunToEnd("\"" + folder + "\\Uninstall Lastora.exe\" /S _?=" + folder), 5);
    EXPECT_TRUE(Snapshot(folder) == aircraft) << "the aircraft folder changed";
    EXPECT_TRUE(Snapshot(ScriptSetting("ORV_GAUGES")) == gauges) << "the Gauges folder changed";
    EXPECT_EQ(Value("InstallLocation"), entry);
    EXPECT_TRUE(lastora.Running());

    // With its pages: the uninstaller says so in plain words and waits;
    // Retry while Lastora still runs asks again, Cancel leaves all as it was.
    std::string command = "\"" + folder + "\\Uninstall Lastora.exe\" _?=" + folder;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    CloseHandle(info.hThread);
    const std::string caption = "Orvanta Lastora and vandrel 1.0 Uninstall";
    HWND pages = WaitForWindowOf(info.dwProcessId, caption);
    ASSERT_NE(pages, nullptr);
    Press(pages, 1);  // Uninstall
    HWND box = WaitForWindowOf(info.dwProcessId, caption, pages);
    ASSERT_NE(box, nullptr);
    const std::string words = BoxWords(box);
    EXPECT_NE(words.find("Lastora is running from"), std::string::npos) << words;
    EXPECT_NE(words.find(folder), std::string::npos) << words;
    EXPECT_NE(words.find("Close Lastora, then click Retry. Cancel leaves everything as it is."), std::string::npos)
        << words;
    Press(box, IDRETRY);
    HWND again = nullptr;
    for (int tries = 0; tries < 600 && !again; ++tries) {
        again = WaitForWindowOf(info.dwProcessId, caption, pages);
        if (again == box && IsWindow(box)) again = nullptr, Sleep(100);
    }
    ASSERT_NE(again, nullptr) << "no second question after Retry";
    EXPECT_EQ(BoxWords(again), words);
    Press(again, IDCANCEL);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(info.hProcess, LastoraProcess::kStartTimeoutMs), WAIT_OBJECT_0);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    EXPECT_EQ(code, 5u);
    EXPECT_TRUE(Snapshot(folder) == aircraft) << "the aircraft folder changed";
    EXPECT_TRUE(Snapshot(ScriptSetting("ORV_GAUGES")) == gauges) << "the Gauges folder changed";
}

TEST(Installer, PlannerStartedAsItsShortcutStartsItSavesAWeight) {
    const Shortcut shortcut = ReadShortcut("Lastora");
    ASSERT_TRUE(shortcut.read);
    ExpectPlannerSavesAWeight(shortcut.target, shortcut.startIn, ReadWholeFile(ScriptSetting("ORV_ORIGINAL")));
}

}  // namespace
