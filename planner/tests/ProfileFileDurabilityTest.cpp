// The order in which a write reaches the disk. This program's own fsync,
// rename, pwrite, ftruncate and fallocate stand in for the C library's (and
// then call them): the linker binds the planner's calls to a definition in the
// program before the library's.
#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <regex>
#include <vector>

namespace profile_test {
namespace {

std::vector<std::string>* recorded = nullptr;
std::set<std::string>* temporaries = nullptr;

// A temporary file's name: hidden, naming its file and ours, unique.
const std::regex kTemporaryName(R"(\.[A-Za-z]+\.cfg\.lastora-[0-9a-f]{8}\.tmp)");

// A rollback journal's name: the file's device and inode.
const std::regex kJournalName(R"([0-9a-f]{16}-[0-9a-f]{16}\.journal)");

std::string Described(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    if (std::regex_match(name, kJournalName)) return "journal";
    if (!std::regex_match(name, kTemporaryName)) return name;
    temporaries->insert(name);
    return "temporary";
}

std::string PathOf(int fd) {
    char path[4096] = {};
    (void)readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return path;
}

// A call on an open file, where it is the file itself rather than a temporary.
void RecordInPlace(const char* call, int fd) {
    if (!recorded) return;
    const std::string name = Described(PathOf(fd));
    if (name != "temporary") recorded->push_back(std::string(call) + " " + name);
}

}  // namespace
}  // namespace profile_test

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): stands in for the C library's own
extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    profile_test::RecordInPlace("write", fd);
    return real(fd, data, size, offset);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): stands in for the C library's own
extern "C" int ftruncate(int fd, off_t length) {
    static auto real = reinterpret_cast<int (*)(int, off_t)>(dlsym(RTLD_NEXT, "ftruncate"));
    profile_test::RecordInPlace("cut", fd);
    return real(fd, length);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): stands in for the C library's own
extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
    static auto real = reinterpret_cast<int (*)(int, int, off_t, off_t)>(dlsym(RTLD_NEXT, "fallocate"));
    profile_test::RecordInPlace("reserve", fd);
    return real(fd, mode, offset, length);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): stands in for the C library's own
extern "C" int posix_fallocate(int fd, off_t offset, off_t length) {
    static auto real = reinterpret_cast<int (*)(int, off_t, off_t)>(dlsym(RTLD_NEXT, "posix_fallocate"));
    profile_test::RecordInPlace("reserve", fd);
    return real(fd, offset, length);
}

extern "C" int fsync(int fd) {
    using namespace profile_test;
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (recorded) {
        struct stat info {};
        fstat(fd, &info);
        recorded->push_back(S_ISDIR(info.st_mode) ? "sync folder" : "sync " + Described(PathOf(fd)));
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

// Where the folder takes no new file, the file is written in place: its old
// contents go to a rollback journal on the disk, its name too, before a byte
// is overwritten; a longer file gets its room on the disk first; the new
// contents are on the disk before the file's length is set (always, by its
// own handle: a size looked at before may be stale), and the length after;
// only then is the journal emptied on the disk.
TEST_F(ProfileFileDurabilityTest, InPlaceTheJournalComesFirstAndGoesOnlyOnceTheNewContentsAreOnTheDisk) {
    const std::vector<std::string> journalKept = {"write journal", "sync journal", "sync folder"};
    const std::vector<std::string> journalEmptied = {"cut journal", "sync journal"};
    auto around = [&](std::vector<std::string> inPlace) {
        inPlace.insert(inPlace.begin(), journalKept.begin(), journalKept.end());
        inPlace.insert(inPlace.end(), journalEmptied.begin(), journalEmptied.end());
        return inPlace;
    };
    const std::string longer = "[FUEL]\r\nLEFTMAIN=123456789\r\n";
    const std::string shorter = "[FUEL]\r\nLEFTMAIN=1\r\n";
    const struct {
        const char* what;
        std::string before;
        std::string value;
        std::vector<std::string> events;
    } cases[] = {
        {"a longer file", shorter, "123456789",
         around({"reserve Aircraft.cfg", "write Aircraft.cfg", "sync Aircraft.cfg", "cut Aircraft.cfg",
                 "sync Aircraft.cfg"})},
        {"a shorter file", longer, "1",
         around({"write Aircraft.cfg", "sync Aircraft.cfg", "cut Aircraft.cfg", "sync Aircraft.cfg"})},
    };
    // The journal folder made beforehand: its making syncs folders too.
    fs::create_directories(state_ / "lastora" / "journal");
    for (const fs::path& made : {state_ / "lastora", state_ / "lastora" / "journal"}) {
        fs::permissions(made, fs::perms::all);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(folder_, fs::perms::all);
        fs::remove_all(At("locked"));
        fs::create_directory(At("locked"));
        WriteBytes(At("locked/Aircraft.cfg"), c.before);
        fs::permissions(At("locked/Aircraft.cfg"), fs::perms::all);
        fs::permissions(At("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        // As another user than root, who may add files anywhere.
        pid_t child = fork();
        if (child == 0) {
            constexpr uid_t kUser = 23456;
            if (geteuid() == 0 && (setgid(kUser) != 0 || setuid(kUser) != 0)) _exit(2);
            std::vector<std::string> events;
            std::set<std::string> names;
            temporaries = &names;
            recorded = &events;
            ProfileFile(".\\locked\\Aircraft.cfg").WriteString("FUEL", "LEFTMAIN", c.value);
            recorded = nullptr;
            if (events != c.events) {
                for (const std::string& event : events) std::cerr << event << "\n";
            }
            _exit(events == c.events ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the calls are listed above";
        EXPECT_EQ(ReadBytes(At("locked/Aircraft.cfg")), c.before == shorter ? longer : shorter);
    }
}

}  // namespace
}  // namespace profile_test
