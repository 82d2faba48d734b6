// Lastora.exe's manifest: the program tells Windows that it scales itself by
// each screen's dpi (per-monitor version 2 where Windows has it, then version
// 1, then the system's dpi on Windows before 8.1), and asks for no execution
// level, which would take it out of the file virtualization that the
// simulator runs under.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "LastoraProcess.h"

namespace {

// The manifest Windows reads when it creates the process: resource type 24
// (RT_MANIFEST), id 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID).
std::string ProcessManifest() {
    HMODULE program = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!program) return "";
    std::string text;
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    if (const void* bytes = loaded ? LockResource(loaded) : nullptr)
        text.assign(static_cast<const char*>(bytes), SizeofResource(program, found));
    FreeLibrary(program);
    return text;
}

TEST(ManifestTest, DeclaresPerMonitorDpiAwarenessAndNoExecutionLevel) {
    const std::string manifest = ProcessManifest();
    ASSERT_FALSE(manifest.empty()) << "Lastora.exe carries no manifest";
    EXPECT_NE(manifest.find("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"),
              std::string::npos);
    // Windows 10 from 1607 reads dpiAwareness (the first value it knows) and
    // then ignores dpiAware; 8.1 takes "true/pm" as per-monitor, Vista to 8
    // as system aware (a value starting with "true"), as today.
    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos)
        << manifest;
    EXPECT_NE(
        manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"),
        std::string::npos)
        << manifest;
    EXPECT_EQ(manifest.find("requestedExecutionLevel"), std::string::npos) << manifest;
    EXPECT_EQ(manifest.find("trustInfo"), std::string::npos) << manifest;
}

}  // namespace
