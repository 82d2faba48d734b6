// What the installer leaves for Windows and the pilot, after installer_test.sh
// ran it silently over a simulator folder; the script passes
//   ORV_AIRCRAFT  the aircraft folder it was told to use,
//   ORV_GAUGES    the simulator's Gauges folder,
//   ORV_ORIGINAL  a copy of the aircraft file as it was.
// The Start menu entries start the right programs in the right folder, the
// entry in Windows' list of programs names the product and its uninstaller,
// and the planner started as its shortcut starts it saves a weight.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "PlannerSave.h"
#include "TestFiles.h"

namespace {

const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvanta Lastora";

struct Shortcut {
    bool read = false;
    std::string target, startIn;
};

// A shell link as Explorer reads it.
Shortcut ReadShortcut(const std::string& name) {
    Shortcut shortcut;
    char programs[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, programs))) return shortcut;
    const std::string path = std::string(programs) + "\\Orvanta Lastora\\" + name + ".lnk";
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

    EXPECT_EQ(Value("DisplayName"), "Orvanta Lastora and vandrel 1.0");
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

TEST(Installer, PlannerStartedAsItsShortcutStartsItSavesAWeight) {
    const Shortcut shortcut = ReadShortcut("Lastora");
    ASSERT_TRUE(shortcut.read);
    ExpectPlannerSavesAWeight(shortcut.target, shortcut.startIn, ReadWholeFile(ScriptSetting("ORV_ORIGINAL")));
}

}  // namespace
