// The safe replace on Windows, where another program's open handle can block
// renaming a file over the original.
#include <windows.h>

#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "TestFolder.h"

namespace {

// Opens the file as most readers do: sharing reading and writing, not deletion.
HANDLE OpenAsReader(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Replace(const std::string& path, const std::string& contents) {
    atomic_file::Update update;
    update.sizeLimit = 1 << 20;
    update.change = [&](const std::string&, std::string& updated) {
        updated = contents;
        return true;
    };
    atomic_file::FileStamp stamp;
    return atomic_file::UpdateFile(path, update, stamp);
}

DWORD WINAPI CloseAfterAMoment(void* handle) {
    Sleep(300);
    CloseHandle(handle);
    return 0;
}

TEST(AtomicFileOnWindows, ReplacesAFileThatAReaderHoldsOpenForAMoment) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", "old");
    HANDLE reader = OpenAsReader(folder.FilePath("Aircraft.cfg"));
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE closer = CreateThread(nullptr, 0, CloseAfterAMoment, reader, 0, nullptr);
    EXPECT_TRUE(Replace(folder.FilePath("Aircraft.cfg"), "new"));
    WaitForSingleObject(closer, INFINITE);
    CloseHandle(closer);
    EXPECT_EQ(folder.Snapshot(), (std::map<std::string, std::string>{{"Aircraft.cfg", "new"}}));
}

TEST(AtomicFileOnWindows, GivesUpOnAFileHeldOpenForLongAndLeavesItAsItWas) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", "old");
    HANDLE reader = OpenAsReader(folder.FilePath("Aircraft.cfg"));
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Replace(folder.FilePath("Aircraft.cfg"), "new"));
    CloseHandle(reader);
    EXPECT_EQ(folder.Snapshot(), (std::map<std::string, std::string>{{"Aircraft.cfg", "old"}}));
}

}  // namespace
