#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

#include <fcntl.h>

namespace profile_test {
namespace {

// One write of `key` = "NEW" in section `section`, and the whole file after it.
struct WriteCase {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* after;
};

const WriteCase kWriteCases[] = {
    {"keeps the line up to '=' and its blanks", "[s]\r\nLeftTip   \t=   0.0, x\t \r\nb=2\r\n", "s", "LeftTip",
     "[s]\r\nLeftTip   \t=   NEW\r\nb=2\r\n"},
    {"drops a trailing comment", "[s]\nk=1 // c\n", "s", "k", "[s]\nk=NEW\n"},
    {"keeps the file's spelling", "[fuel]\nLeftMain=1\n", "FUEL", "LEFTMAIN", "[fuel]\nLeftMain=NEW\n"},
    {"fills an empty value", "[s]\nk\t= \n", "s", "k", "[s]\nk\t= NEW\n"},
    {"fills a key line without '='", "[FUEL]\r\n LeftMain \t\r\nLEFTMAIN=1\r\n", "FUEL", "LEFTMAIN",
     "[FUEL]\r\n LeftMain=NEW\r\nLEFTMAIN=1\r\n"},
    {"first of duplicates", "[s]\nk=1\nk=2\n[S]\nk=3\n", "s", "k", "[s]\nk=NEW\nk=2\n[S]\nk=3\n"},
    {"adds after the last key line", "[a]\r\nx=1\r\n; note\r\n\r\n[b]\r\ny=2\r\n", "a", "k",
     "[a]\r\nx=1\r\nk=NEW\r\n; note\r\n\r\n[b]\r\ny=2\r\n"},
    {"adds to the first of duplicate sections", "[s]\nx=1\n[s]\nk=2\n", "s", "k", "[s]\nx=1\nk=NEW\n[s]\nk=2\n"},
    {"adds after the header of a keyless section", "[a]\n; k=1\n\n[b]\n", "a", "k", "[a]\nk=NEW\n; k=1\n\n[b]\n"},
    {"leaves the same key of another section", "[t]\nk=1\n[s]\nx=1\n", "s", "k", "[t]\nk=1\n[s]\nx=1\nk=NEW\n"},
    {"adds a section at the end", "[a]\r\nx=1\r\n", "s", "k", "[a]\r\nx=1\r\n\r\n[s]\r\nk=NEW\r\n"},
    {"adds a section after a blank line", "[a]\nx=1\n\n", "s", "k", "[a]\nx=1\n\n[s]\nk=NEW\n"},
    {"fills an empty file", "", "s", "k", "[s]\r\nk=NEW\r\n"},
};

class ProfileFileWriteTest : public ProfileFolderTest {};

TEST_F(ProfileFileWriteTest, ChangesOnlyTheKeysLine) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        WriteBytes(At("x.cfg"), c.before);
        ProfileFile(".\\x.cfg").WriteString(c.section, c.key, "NEW");
        EXPECT_EQ(ReadBytes(At("x.cfg")), c.after);
    }
}

TEST_F(ProfileFileWriteTest, CreatesAMissingFileWithCrLf) {
    ProfileFile settings(".\\Lastora.cfg");
    EXPECT_TRUE(NamesIn(folder_).empty()) << "opening creates nothing";
    settings.WriteInteger("settings", "Cargo_Weight", 0);
    settings.WriteInteger("settings", "Fuel_Weight", 9125);
    EXPECT_EQ(ReadBytes(At("Lastora.cfg")), "[settings]\r\nCargo_Weight=0\r\nFuel_Weight=9125\r\n");
}

TEST_F(ProfileFileWriteTest, IntegersArePlainDecimal) {
    ProfileFile file(".\\x.cfg");
    file.WriteInteger("w", "a", -25);
    file.WriteInteger("w", "b", 11442);
    file.WriteInteger("w", "c", INT32_MIN);
    EXPECT_EQ(ReadBytes(At("x.cfg")), "[w]\r\na=-25\r\nb=11442\r\nc=-2147483648\r\n");
}

TEST_F(ProfileFileWriteTest, AWriteIsVisibleToLaterReads) {
    WriteBytes(At("x.cfg"), "[s]\nk=1\n");
    ProfileFile writer(".\\x.cfg");
    EXPECT_EQ(writer.ReadString("s", "k"), "1");
    writer.WriteString("s", "k", "2");
    EXPECT_EQ(writer.ReadString("s", "k"), "2") << "the writer's own read";
    EXPECT_EQ(ProfileFile(".\\x.cfg").ReadString("s", "k"), "2") << "a new object's read";

    // Reads and writes see the file as it is now, not as the object last saw it.
    ProfileFile(".\\x.cfg").WriteString("s", "other", "3");
    EXPECT_EQ(writer.ReadString("s", "other"), "3") << "another object's write";
    ProfileFile(".\\x.cfg").WriteString("s", "other", "5");
    writer.WriteString("s", "k", "4");
    ProfileFile reader(".\\x.cfg");
    EXPECT_EQ(reader.ReadString("s", "other"), "5");
    EXPECT_EQ(reader.ReadString("s", "k"), "4");
}

TEST_F(ProfileFileWriteTest, AReplacementWithinOneClockTickIsSeen) {
    WriteBytes(At("x.cfg"), "[s]\nk=1\n");
    ProfileFile reader(".\\x.cfg");
    EXPECT_EQ(reader.ReadString("s", "k"), "1");
    struct stat before {};
    stat(At("x.cfg").c_str(), &before);

    // Same size and, as the file system's coarse clock allows, the same write time.
    ProfileFile(".\\x.cfg").WriteString("s", "k", "2");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, "x.cfg", times, 0), 0);
    EXPECT_EQ(reader.ReadString("s", "k"), "2");
}

TEST_F(ProfileFileWriteTest, AFileCreatedMeanwhileIsSeen) {
    ProfileFile reader(".\\Lastora.cfg");
    EXPECT_EQ(reader.ReadInteger("settings", "Fuel_Weight", 18250), 18250);
    ProfileFile(".\\Lastora.cfg").WriteInteger("settings", "Fuel_Weight", 9125);
    EXPECT_EQ(reader.ReadInteger("settings", "Fuel_Weight", 18250), 9125);
}

TEST_F(ProfileFileWriteTest, FollowsBackslashesIntoSubfolders) {
    fs::create_directory(At("sub"));
    ProfileFile(".\\sub\\x.cfg").WriteString("s", "k", "1");
    EXPECT_EQ(ReadBytes(At("sub/x.cfg")), "[s]\r\nk=1\r\n");
    EXPECT_EQ(ProfileFile(".\\sub\\x.cfg").ReadString("s", "k"), "1");
}

}  // namespace
}  // namespace profile_test
