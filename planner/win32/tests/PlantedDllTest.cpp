// DLLs planted beside Lastora.exe in its aircraft folder under the names of
// system DLLs it uses (msimg32.dll, oleacc.dll), with Wine told to prefer
// such files to its own: the program starts, paints and answers a screen
// reader without loading either. A program that loads them by their bare
// names, started the same way, does load them: the setup can catch it.
// Wine takes its own DLLs over files of the same name unless told otherwise:
// accessibility.sh runs these with WINEDLLOVERRIDES=msimg32,oleacc=n,b.
#include <windows.h>

#include <oleacc.h>

#include <string>

#include <gtest/gtest.h>

#include "LastoraProcess.h"
#include "TestFolder.h"

namespace {

const char* const kPlanted[] = {"msimg32.dll", "oleacc.dll"};

std::string OwnFolder() {
    char own[MAX_PATH];
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string path(own);
    return path.substr(0, path.find_last_of('\\'));
}

// The folder's planted DLLs that were loaded, by name; "" when none.
std::string LoadedPlanted(const TestFolder& folder) {
    std::string loaded;
    for (const char* name : kPlanted)
        if (folder.Exists(std::string(name) + ".loaded")) loaded += std::string(loaded.empty() ? "" : ", ") + name;
    return loaded;
}

class PlantedDlls : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Write("Aircraft.cfg",
                      "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 73000\r\nempty_weight = 43308\r\n"
                      "Cargo_Capacity = 11442\r\nFuel_Capacity = 18250\r\n");
        folder_.Write("Lastora.cfg", "[tool_settings]\r\nstart_screen_delay=300\r\n");
        const std::string tests = OwnFolder();
        for (const char* name : kPlanted)
            ASSERT_TRUE(CopyFileA((tests + "\\planted\\" + name).c_str(), folder_.FilePath(name).c_str(), FALSE))
                << name;
    }

    TestFolder folder_;
};

TEST_F(PlantedDlls, NeverLoadedByTheProgramNorForAScreenReader) {
    const std::string program = folder_.FilePath("Lastora.exe");
    const std::string tests = OwnFolder();
    ASSERT_TRUE(
        CopyFileA((tests.substr(0, tests.find_last_of('\\')) + "\\Lastora.exe").c_str(), program.c_str(), FALSE));
    {
        LastoraProcess lastora(program, folder_.Path());
        ASSERT_TRUE(lastora.Started());
        HWND main = lastora.WaitForForm("LASTORA version1.0 [Orvanta]", LastoraProcess::kStartTimeoutMs);
        ASSERT_NE(main, nullptr);
        // A screen reader's first question loads the accessibility library.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        IAccessible* object = nullptr;
        EXPECT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(main, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                         reinterpret_cast<void**>(&object))));
        if (object) object->Release();
        CoUninitialize();
        // Shown, it has painted its pictures with see-through pixels.
        EXPECT_TRUE(lastora.Running());
    }
    EXPECT_EQ(LoadedPlanted(folder_), "");
}

TEST_F(PlantedDlls, AreLoadedByAProgramThatNamesThemBare) {
    const std::string program = folder_.FilePath("LoadsByBareName.exe");
    ASSERT_TRUE(CopyFileA((OwnFolder() + "\\planted\\LoadsByBareName.exe").c_str(), program.c_str(), FALSE));
    LastoraProcess loader(program, folder_.Path());
    ASSERT_TRUE(loader.Started());
    ASSERT_TRUE(loader.WaitForExit());
    EXPECT_EQ(LoadedPlanted(folder_), "msimg32.dll, oleacc.dll");
}

}  // namespace
