// The order in which a write reaches the disk. This program's own fsync and
// rename stand in for the C library's (and then call them): the linker binds
// the planner's calls to a definition in the program before the library's.
#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

#include <dlfcn.h>
#include <regex>
#include <unistd.h>
#include <vector>

namespace profile_test {
namespace {

std::vector<std::string>* recorded = nullptr;
std::set<std::string>* temporaries = nullptr;

// A temporary file's name: hidden, naming its file and ours, unique.
const std::regex kTemporaryName(R"(\.[A-Za-z]+\.cfg\.lastora-[0-9a-f]{8}\.tmp)");

std::string Described(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    if (!std::regex_match(name, kTemporaryName)) return name;
    temporaries->insert(name);
    return "temporary";
}

}  // namespace
}  // namespace profile_test

extern "C" int fsync(int fd) {
    using namespace profile_test;
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (recorded) {
        struct stat info {};
        fstat(fd, &info);
        char path[4096] = {};
        (void)readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        recorded->push_back(S_ISDIR(info.st_mode) ? "sync folder" : "sync " + Described(path));
    }
    return real(fd);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): stands in for the C library's own
extern "C" int rename(const char* from, const char* to) {
    using namespace profile_test;
    static auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    if (recorded) recorded->push_back("rename " + Described(from) + " to " + Described(to));
    return real(from, to);
}

namespace profile_test {
namespace {

class ProfileFileDurabilityTest : public ProfileFolderTest {
protected:
    void TearDown() override {
        recorded = nullptr;
        temporaries = nullptr;
        ProfileFolderTest::TearDown();
    }
};

TEST_F(ProfileFileDurabilityTest, DataIsOnDiskBeforeTheRenameAndTheRenameAfterIt) {
    WriteBytes(At("Aircraft.cfg"), "[FUEL]\r\nLEFTMAIN=1\r\n");
    std::vector<std::string> events;
    std::set<std::string> names;
    recorded = &events;
    temporaries = &names;
    ProfileFile aircraft(".\\Aircraft.cfg", ProfileFile::KeepOriginal);
    aircraft.WriteString("FUEL", "LEFTMAIN", "2");
    aircraft.WriteString("FUEL", "LEFTAUX", "2");
    recorded = nullptr;

    EXPECT_EQ(events, (std::vector<std::string>{
                          "sync temporary",
                          "rename temporary to Aircraft.cfg.before-lastora",
                          "sync folder",
                          "sync temporary",
                          "rename temporary to Aircraft.cfg",
                          "sync folder",
                          "sync temporary",
                          "rename temporary to Aircraft.cfg",
                          "sync folder",
                      }));
    EXPECT_EQ(names.size(), 3u) << "each temporary file has a name of its own";
}

}  // namespace
}  // namespace profile_test
