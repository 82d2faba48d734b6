#include "ProfileFileTestFolder.h"

#include "PlannerError.h"
#include "ProfileFile.h"

#include <unistd.h>

namespace profile_test {
namespace {

const std::string kOriginal = "[WEIGHT_AND_BALANCE]\r\nempty_weight=4575\r\n";

class ProfileFileSafeWriteTest : public ProfileFolderTest {
protected:
    // The write's error message, or "" when it succeeded.
    static std::string WriteError(const std::string& path) {
        try {
            ProfileFile(path).WriteInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308);
        } catch (const PlannerError& error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(ProfileFileSafeWriteTest, WriteProtectedFileIsLeftUntouched) {
    WriteBytes(At("Aircraft.cfg"), kOriginal);
    fs::permissions(At("Aircraft.cfg"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(WriteError(".\\Aircraft.cfg"), "Unable to write to .\\Aircraft.cfg");
    EXPECT_EQ(ReadBytes(At("Aircraft.cfg")), kOriginal);
    EXPECT_EQ(ModeOf(At("Aircraft.cfg")), 0444u);
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"Aircraft.cfg"}) << "no temporary file left";
}

TEST_F(ProfileFileSafeWriteTest, ReadOnlyFolderRefusesWrites) {
    fs::create_directory(At("locked"));
    WriteBytes(At("locked/Aircraft.cfg"), kOriginal);
    fs::permissions(At("locked"), fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_EQ(WriteError(".\\locked\\Aircraft.cfg"), "Unable to write to .\\locked\\Aircraft.cfg");
    EXPECT_EQ(WriteError(".\\locked\\Lastora.cfg"), "Unable to write to .\\locked\\Lastora.cfg");
    EXPECT_EQ(ReadBytes(At("locked/Aircraft.cfg")), kOriginal);
    EXPECT_EQ(NamesIn(At("locked")), std::set<std::string>{"Aircraft.cfg"});
}

TEST_F(ProfileFileSafeWriteTest, UnwritablePathsFailWithThePathAsGiven) {
    fs::create_directory(At("folder.cfg"));
    for (const std::string path : {".\\missing\\Aircraft.cfg", ".\\folder.cfg", "."}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(WriteError(path), "Unable to write to " + path);
    }
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"folder.cfg"});
    EXPECT_EQ(ProfileFile(".\\folder.cfg").ReadString("WEIGHT_AND_BALANCE", "empty_weight"), "")
        << "a folder reads as empty";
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

}  // namespace
}  // namespace profile_test
