// The planner's save in the setups pilots really have, beside the Windows
// profile functions in the same setup: wherever those write, the save must
// write the whole plan, and where they fail, it fails too and says why.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "safewrite/SafeWrite.h"
#include "core/Dialogs.h"
#include "core/PlannerError.h"
#include "forms/About.h"
#include "forms/LoadPlan.h"
#include "forms/MainForm.h"
#include "forms/StartScreen.h"
#include "forms/WeightS.h"

namespace {

const char kAircraft[] =
    "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\nstation_load.0=0,0.000000,0.000000,0.000000\r\n"
    "[FUEL]\r\nLEFTMAIN=0.000000,-16.666667,0.000000,0,0.000000\r\n";
const char kSettings[] = "[settings]\r\nCargo_Weight=0\r\nFuel_Weight=0\r\n";
const char kInUse[] =
    "The file is in use by another program: close it (for example the aircraft in the simulator) and save again";
const char kMayNotChange[] =
    "The folder or the file may not be changed: clear the file's read-only mark, or start the planner from a folder "
    "you may change";

class YesToEverything : public DialogBoxes {
public:
    void ShowMessage(const std::string&) override {}
    Answer Confirm(const std::string&) override { return Answer::Yes; }
    void ShowError(const std::string&) override {}
    void Beep() override {}
};

// The planner's windows, headless, holding a plan of 5721 lbs cargo and 9000
// lbs fuel (375 gallons a tank).
class Planner {
public:
    Planner() {
        Form1 = &form1_;
        Form2 = &form2_;
        Form3 = &form3_;
        Form5 = &form5_;
        SetDialogs(&yes_);
        form1_.SpinEdit1.SetMaxValue(20000);
        form1_.SpinEdit2.SetMaxValue(20000);
        form1_.SpinEdit1.SetValue(5721);
        form1_.SpinEdit2.SetValue(9000);
    }
    ~Planner() { SetDialogs(nullptr); }

    // SavePlan's error, or "" when it saved.
    std::string Save() {
        try {
            SavePlan();
        } catch (const PlannerError& error) {
            return error.what();
        }
        return "";
    }

private:
    YesToEverything yes_;
    TForm1 form1_;
    TForm2 form2_;
    TForm3 form3_;
    TForm5 form5_;
};

// The same plan through the Windows profile functions, by the relative names
// the planner uses.
bool SaveWithTheWindowsFunctions() {
    const struct {
        const char *file, *section, *key, *value;
    } writes[] = {
        {".\\Lastora.cfg", "settings", "Cargo_Weight", "5721"},
        {".\\Lastora.cfg", "settings", "Fuel_Weight", "9000"},
        {".\\Aircraft.cfg", "WEIGHT_AND_BALANCE", "station_load.0", "5721,0.000000,0.000000,0.000000"},
        {".\\Aircraft.cfg", "FUEL", "LEFTMAIN", "0.000000,-16.666667,0.000000,375,0.000000"},
        {".\\Aircraft.cfg", "FUEL", "LEFTAUX", "0.000000,-29.166667,0.000000,375,0.000000"},
        {".\\Aircraft.cfg", "FUEL", "RIGHTMAIN", "0.000000,16.666667,0.000000,375,0.000000"},
        {".\\Aircraft.cfg", "FUEL", "RIGHTAUX", "0.000000,29.166667,0.000000,375,0.000000"},
    };
    for (const auto& write : writes) {
        if (!WritePrivateProfileStringA(write.section, write.key, write.value, write.file)) return false;
    }
    return true;
}

std::string Profile(const char* file, const char* section, const char* key) {
    char value[256] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, file);
    return value;
}

// Whether both files in the current folder hold the whole plan.
bool HoldsThePlan() {
    return Profile(".\\Lastora.cfg", "settings", "Cargo_Weight") == "5721" &&
           Profile(".\\Lastora.cfg", "settings", "Fuel_Weight") == "9000" &&
           Profile(".\\Aircraft.cfg", "WEIGHT_AND_BALANCE", "station_load.0") == "5721,0.000000,0.000000,0.000000" &&
           Profile(".\\Aircraft.cfg", "FUEL", "LEFTMAIN") == "0.000000,-16.666667,0.000000,375,0.000000" &&
           Profile(".\\Aircraft.cfg", "FUEL", "RIGHTAUX") == "0.000000,29.166667,0.000000,375,0.000000";
}

bool WriteFileW(const std::wstring& path, const char* contents) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, contents, static_cast<DWORD>(strlen(contents)), &written, nullptr);
    CloseHandle(file);
    return ok;
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// The folder that holds each test's aircraft folders.
std::wstring Root() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"lastora-setup-" + std::to_wstring(GetCurrentProcessId());
}

// An aircraft folder at `relative` (made of its parts) under the temporary
// folder, made the current folder while it lives.
class AircraftFolder {
public:
    explicit AircraftFolder(const std::wstring& relative) {
        root_ = Root();
        path_ = root_;
        CreateDirectoryW(path_.c_str(), nullptr);
        size_t start = 0;
        while (start < relative.size()) {
            size_t end = relative.find(L'\\', start);
            if (end == std::wstring::npos) end = relative.size();
            path_ += L"\\" + relative.substr(start, end - start);
            CreateDirectoryW(path_.c_str(), nullptr);
            start = end + 1;
        }
        GetCurrentDirectoryW(MAX_PATH, home_);
        made_ = SetCurrentDirectoryW(path_.c_str()) && WriteFileW(path_ + L"\\Aircraft.cfg", kAircraft) &&
                WriteFileW(path_ + L"\\Lastora.cfg", kSettings);
    }
    ~AircraftFolder() {
        SetCurrentDirectoryW(home_);
        RemoveTree(root_);
    }
    bool Made() const { return made_; }
    size_t PathLength() const { return path_.size(); }

private:
    std::wstring root_;
    std::wstring path_;
    wchar_t home_[MAX_PATH] = {};
    bool made_ = false;
};

// A folder path of `length` characters under Root(), in parts of at most 60.
std::wstring FolderOfLength(size_t length) {
    std::wstring relative;
    for (size_t used = Root().size(); used < length;) {
        size_t remaining = length - used - 1;  // less the backslash
        size_t part = remaining <= 60 ? remaining : (remaining - 60 < 2 ? 50 : 60);
        if (!relative.empty()) relative += L"\\";
        relative += std::wstring(part, L'x');
        used += part + 1;
    }
    return relative;
}

constexpr DWORD kNobodyHolds = ~0u;

struct SaveSetup {
    const char* what;
    std::wstring folder;
    DWORD holderSharing;  // what another program holding Aircraft.cfg shares, or kNobodyHolds
    bool readOnly;
    bool saves;
    const char* why;  // the error's reason line where it fails
    // Wine run as root writes a read-only file that Windows' own functions
    // refuse (access denied): there the Windows side is not compared.
    bool windowsOnly = false;
};

TEST(SaveSetups, SavesWhereverTheWindowsProfileFunctionsDoAndFailsOnlyWhereTheyFail) {
    const SaveSetup setups[] = {
        {"a plain folder", L"plain", kNobodyHolds, false, true, ""},
        {"Aircraft.cfg held open sharing reading and writing", L"held", FILE_SHARE_READ | FILE_SHARE_WRITE, false, true,
         ""},
        {"a folder path of 240 characters", FolderOfLength(240), kNobodyHolds, false, true, ""},
        {"a folder name outside the code page", L"\x0421\x0430\x043C\x043E\x043B\x0451\x0442 \x0141\x00F3\x0064\x017A",
         kNobodyHolds, false, true, ""},
        {"Aircraft.cfg held open sharing reading only", L"held-reading", FILE_SHARE_READ, false, false, kInUse},
        {"Aircraft.cfg held open sharing nothing", L"held-alone", 0, false, false, kInUse},
        {"a read-only Aircraft.cfg", L"read-only", kNobodyHolds, true, false, kMayNotChange, true},
    };
    safe_write::Timings quick;
    quick.retryDelayMs = 5;
    safe_write::SetTimings(quick);
    for (const SaveSetup& setup : setups) {
        SCOPED_TRACE(setup.what);
        for (bool ours : {false, true}) {
            if (!ours && setup.windowsOnly) continue;
            SCOPED_TRACE(ours ? "the planner's save" : "the Windows profile functions");
            AircraftFolder folder(setup.folder);
            ASSERT_TRUE(folder.Made());
            if (setup.folder.size() > 200) {
                ASSERT_EQ(folder.PathLength(), 240u);
            }
            if (setup.readOnly) SetFileAttributesA(".\\Aircraft.cfg", FILE_ATTRIBUTE_READONLY);
            HANDLE holder = INVALID_HANDLE_VALUE;
            if (setup.holderSharing != kNobodyHolds) {
                holder = CreateFileA(".\\Aircraft.cfg", GENERIC_READ | GENERIC_WRITE, setup.holderSharing, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                ASSERT_NE(holder, INVALID_HANDLE_VALUE);
            }
            if (ours) {
                Planner planner;
                const std::string error = planner.Save();
                EXPECT_EQ(error, setup.saves ? "" : "Unable to write to .\\Aircraft.cfg.\n" + std::string(setup.why));
            } else {
                EXPECT_EQ(SaveWithTheWindowsFunctions(), setup.saves);
            }
            if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
            if (setup.saves) {
                EXPECT_TRUE(HoldsThePlan());
            } else {
                EXPECT_EQ(Profile(".\\Aircraft.cfg", "FUEL", "LEFTMAIN"), "0.000000,-16.666667,0.000000,0,0.000000");
            }
        }
    }
    safe_write::SetTimings(safe_write::Timings());
}

// A folder the user may not add files to, holding files the user may write:
// how a simulator under Program Files looks to an old program. Run as a user
// other than root by protected_folder.sh, which makes two such folders and
// names them here; elsewhere there is nothing to run.
TEST(SaveSetups, FolderThatTakesNoNewFileIsSavedAsTheWindowsFunctionsSaveIt) {
    const char* folders = std::getenv("LASTORA_PROTECTED_FOLDERS");
    if (!folders) GTEST_SKIP() << "run by protected_folder.sh as another user";
    const std::string both = folders;
    const size_t split = both.find(';');
    ASSERT_NE(split, std::string::npos);
    wchar_t home[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, home);
    for (bool ours : {false, true}) {
        SCOPED_TRACE(ours ? "the planner's save" : "the Windows profile functions");
        const std::string folder = ours ? both.substr(split + 1) : both.substr(0, split);
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
        if (ours) {
            Planner planner;
            EXPECT_EQ(planner.Save(), "");
        } else {
            EXPECT_TRUE(SaveWithTheWindowsFunctions());
        }
        EXPECT_TRUE(HoldsThePlan());
        SetCurrentDirectoryW(home);
    }
}

}  // namespace
