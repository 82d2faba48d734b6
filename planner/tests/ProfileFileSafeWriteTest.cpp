#include "ProfileFileTestFolder.h"

#include "safewrite/SafeWrite.h"
#include "core/PlannerError.h"
#include "core/ProfileFile.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace profile_test {
namespace {

const std::string kOriginal = "[WEIGHT_AND_BALANCE]\r\nempty_weight=4575\r\n";
const std::string kWritten = "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\n";

// The error a file or folder that may not be changed gives, without the box's period.
std::string MayNotChange(const std::string& path) {
    return "Unable to write to " + path +
           ".\nThe folder or the file may not be changed: clear the file's read-only mark, or start the planner "
           "from a folder you may change";
}

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// Runs `check` in a child process as a user other than root (root may write
// anything), and tells whether it returned true.
template <typename Check>
bool AsAnotherUser(Check check) {
    constexpr uid_t kUser = 23456;
    pid_t child = fork();
    if (child == 0) {
        bool passed = false;
        try {
            passed = (geteuid() != 0 || (setgid(kUser) == 0 && setuid(kUser) == 0)) && check();
        } catch (...) {
        }
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ProfileFileSafeWriteTest : public ProfileFolderTest {
protected:
    // The write's error message, or "" when it succeeded.
    static std::string WriteError(const std::string& path, const std::string& key = "empty_weight") {
        try {
            ProfileFile(path).WriteInteger("WEIGHT_AND_BALANCE", key, 43308);
        } catch (const PlannerError& error) {
            return error.what();
        }
        return "";
    }

    // The first `count` bytes of a file, which may be too large to read whole.
    static std::string Head(const fs::path& path, size_t count) {
        std::string head(count, '\0');
        std::ifstream(path, std::ios::binary).read(&head[0], static_cast<std::streamsize>(count));
        return head;
    }
};

TEST_F(ProfileFileSafeWriteTest, FolderThatTakesNoNewFileIsWrittenInPlace) {
    fs::permissions(folder_, fs::perms::all);
    fs::create_directory(At("locked"));
    WriteBytes(At("locked/Aircraft.cfg"), kOriginal);
    fs::permissions(At("locked/Aircraft.cfg"), fs::perms::all);
    fs::permissions(At("locked"),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const ino_t inode = InodeOf(At("locked/Aircraft.cfg"));

    EXPECT_TRUE(AsAnotherUser([] {
        ProfileFile aircraft(".\\locked\\Aircraft.cfg", ProfileFile::KeepOriginal);
        aircraft.Write({{"WEIGHT_AND_BALANCE", "empty_weight", "43308"}, {"FUEL", "LEFTMAIN", "1"}});
        return WriteError(".\\locked\\Lastora.cfg") == MayNotChange(".\\locked\\Lastora.cfg");
    }));
    EXPECT_EQ(ReadBytes(At("locked/Aircraft.cfg")), kWritten + "\r\n[FUEL]\r\nLEFTMAIN=1\r\n");
    EXPECT_EQ(InodeOf(At("locked/Aircraft.cfg")), inode) << "the file itself was written";
    EXPECT_EQ(NamesIn(At("locked")), std::set<std::string>{"Aircraft.cfg"}) << "no copy, no temporary file";
}

// A small disk of its own (a tmpfs in a mount namespace of the child's), full
// but for a few bytes, in a folder that takes no new file: a save that needs
// more room leaves the file byte for byte as it was and says why.
TEST_F(ProfileFileSafeWriteTest, OnAFullDiskAFileWrittenInPlaceIsLeftAsItWasAndTheErrorSaysWhy) {
    constexpr int kCannotMount = 77;
    // A page of text, so that the longer value needs another page of the disk.
    std::string original = "[WEIGHT_AND_BALANCE]\r\nempty_weight=1\r\n";
    original += "; " + std::string(4095 - original.size() - 4, 'x') + "\r\n";
    const fs::path disk = At("disk");
    fs::permissions(folder_, fs::perms::all);
    fs::create_directory(disk);
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
            _exit(kCannotMount);
        }
        WriteBytes(disk / "Aircraft.cfg", original);
        chmod((disk / "Aircraft.cfg").c_str(), 0666);
        {
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(512, 'f');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        chmod(disk.c_str(), 0555);
        if (setgid(23456) != 0 || setuid(23456) != 0) _exit(2);
        const std::string error = WriteError(".\\disk\\Aircraft.cfg");
        const std::string expected =
            "Unable to write to .\\disk\\Aircraft.cfg.\nThe disk is full: the save needs at least 1 KB more free on "
            "it. "
            "Make room on the disk and save again";
        if (error != expected) std::cerr << "the error: " << error << "\n";
        const bool asItWas = ReadBytes(disk / "Aircraft.cfg") == original;
        if (!asItWas) std::cerr << "the file changed\n";
        _exit(error == expected && asItWas ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The save simulation fills the disk at every byte wherever this cannot run.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
        GTEST_SKIP() << "no small disk could be mounted here (it needs root and a mount namespace)";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "what went wrong is written above";
}

TEST_F(ProfileFileSafeWriteTest, ReplacementKeepsPermissionsAndLeavesNoTemporaryFile) {
    WriteBytes(At("Aircraft.cfg"), kOriginal);
    fs::permissions(At("Aircraft.cfg"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    EXPECT_EQ(WriteError(".\\Aircraft.cfg"), "");
    EXPECT_EQ(ModeOf(At("Aircraft.cfg")), 0640u);
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"Aircraft.cfg"});
}

TEST_F(ProfileFileSafeWriteTest, NewFileGetsTheUsualPermissions) {
    mode_t previous = umask(022);
    EXPECT_EQ(WriteError(".\\Lastora.cfg"), "");
    umask(previous);
    EXPECT_EQ(ModeOf(At("Lastora.cfg")), 0644u);
}

TEST_F(ProfileFileSafeWriteTest, SymbolicLinkIsWrittenThrough) {
    fs::create_directory(At("real"));
    WriteBytes(At("real/aircraft.cfg"), kOriginal);
    fs::create_symlink("real/aircraft.cfg", At("Aircraft.cfg"));
    fs::create_symlink("real/absent.cfg", At("Lastora.cfg"));

    EXPECT_EQ(WriteError(".\\Aircraft.cfg"), "");
    EXPECT_TRUE(fs::is_symlink(At("Aircraft.cfg")));
    EXPECT_EQ(ReadBytes(At("real/aircraft.cfg")), "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\n");

    EXPECT_EQ(WriteError(".\\Lastora.cfg"), "") << "a dangling link creates its target";
    EXPECT_TRUE(fs::is_symlink(At("Lastora.cfg")));
    EXPECT_EQ(ReadBytes(At("real/absent.cfg")), "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\n");
    EXPECT_EQ(NamesIn(At("real")), (std::set<std::string>{"aircraft.cfg", "absent.cfg"}));
}

// The copy kept before a change stands beside the link's target, and is
// found there again once the change is undone.
TEST_F(ProfileFileSafeWriteTest, CopyOfTheOriginalBesideALinksTargetGoesOnceTheChangeIsUndone) {
    fs::create_directory(At("real"));
    WriteBytes(At("real/panel.cfg"), kOriginal);
    fs::create_symlink("real/panel.cfg", At("panel.cfg"));
    auto update = [&](const std::string& contents, bool keep) {
        safe_write::Update change;
        change.sizeLimit = 1 << 20;
        (keep ? change.originalCopySuffix : change.sameCopySuffixToDrop) = ".before";
        change.change = [&](const std::string&, std::string& updated) {
            updated = contents;
            return true;
        };
        safe_write::FileStamp written;
        return safe_write::UpdateFile(At("panel.cfg").string(), change, written);
    };

    ASSERT_EQ(update(kWritten, true), safe_write::Failure::None);
    EXPECT_EQ(ReadBytes(At("real/panel.cfg.before")), kOriginal);
    ASSERT_EQ(update(kWritten + "x", false), safe_write::Failure::None);
    EXPECT_TRUE(fs::exists(At("real/panel.cfg.before"))) << "the copy differs from the file: it stays";
    ASSERT_EQ(update(kOriginal, false), safe_write::Failure::None);
    EXPECT_TRUE(fs::is_symlink(At("panel.cfg")));
    EXPECT_EQ(NamesIn(At("real")), (std::set<std::string>{"panel.cfg"}));
    EXPECT_EQ(ReadBytes(At("real/panel.cfg")), kOriginal);
}

TEST_F(ProfileFileSafeWriteTest, FileTheUserMayNotWriteIsRefusedEvenInAWritableFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand the file to another user";
    constexpr uid_t kOwner = 12345;
    constexpr uid_t kUser = 23456;
    WriteBytes(At("Aircraft.cfg"), kOriginal);
    ASSERT_EQ(chown(At("Aircraft.cfg").c_str(), kOwner, kOwner), 0);
    fs::permissions(At("Aircraft.cfg"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder_, fs::perms::all);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool refused = setgid(kUser) == 0 && setuid(kUser) == 0 &&
                       WriteError(".\\Aircraft.cfg") == MayNotChange(".\\Aircraft.cfg");
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's write was not refused";
    EXPECT_EQ(ReadBytes(At("Aircraft.cfg")), kOriginal);
    struct stat info {};
    stat(At("Aircraft.cfg").c_str(), &info);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"Aircraft.cfg"});
}

TEST_F(ProfileFileSafeWriteTest, FileAboveTheSizeLimitReadsAsDefaultsAndRefusesWrites) {
    // empty_weight has as many digits as the 43308 written, so a write keeps the size.
    const std::string head = "[WEIGHT_AND_BALANCE]\r\nempty_weight=45750\r\n";
    const std::string kTooLarge =
        "Unable to write to .\\Aircraft.cfg.\nThe file is too large for the planner: it reads and writes files of up "
        "to 16 MB";
    const struct {
        const char* what;
        uint64_t size;
        bool usable;
    } cases[] = {
        {"at the limit", ProfileFile::kMaxBytes, true},
        {"one byte above", ProfileFile::kMaxBytes + 1, false},
        {"4 GiB less one byte", 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Text up to the limit; past it, a hole of NULs, which is never read.
        WriteBytes(At("Aircraft.cfg"),
                   c.usable ? head + "; " + std::string(c.size - head.size() - 4, 'x') + "\r\n" : head);
        if (!c.usable) fs::resize_file(At("Aircraft.cfg"), c.size);
        EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308),
                  c.usable ? 45750 : 43308);
        EXPECT_EQ(WriteError(".\\Aircraft.cfg"), c.usable ? "" : kTooLarge);
        EXPECT_EQ(fs::file_size(At("Aircraft.cfg")), c.size);
        EXPECT_EQ(Head(At("Aircraft.cfg"), head.size()),
                  c.usable ? "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\n" : head);
    }
    WriteBytes(At("Aircraft.cfg"), head + "; " + std::string(ProfileFile::kMaxBytes - head.size() - 4, 'x') + "\r\n");
    EXPECT_EQ(WriteError(".\\Aircraft.cfg", "Cargo_Capacity"), kTooLarge)
        << "a write that would take the file past the limit";
    EXPECT_EQ(fs::file_size(At("Aircraft.cfg")), ProfileFile::kMaxBytes);
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"Aircraft.cfg"});
}

TEST_F(ProfileFileSafeWriteTest, PipesDevicesAndFoldersReadAsEmptyAndRefuseWritesAtOnce) {
    ASSERT_EQ(mkfifo(At("pipe.cfg").c_str(), 0666), 0);
    fs::create_directory(At("folder.cfg"));
    fs::create_symlink("/dev/null", At("null.cfg"));
    fs::create_symlink("/dev/zero", At("zero.cfg"));
    alarm(30);  // a read or write that blocks ends the test program here
    for (const std::string name : {"pipe.cfg", "folder.cfg", "null.cfg", "zero.cfg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ProfileFile(".\\" + name).ReadInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308), 43308);
        EXPECT_EQ(WriteError(".\\" + name), "Unable to write to .\\" + name);
    }
    alarm(0);
    EXPECT_TRUE(fs::is_fifo(At("pipe.cfg")));
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"pipe.cfg", "folder.cfg", "null.cfg", "zero.cfg"}));
}

}  // namespace
}  // namespace profile_test
