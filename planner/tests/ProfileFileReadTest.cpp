#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

namespace profile_test {
namespace {

struct ReadCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
};

const ReadCase kReadCases[] = {
    {"plain", "[s]\r\nk=value\r\n", "s", "k", "value"},
    {"names ignore case", "[fuel]\nLeftMain=1\n", "FUEL", "LEFTMAIN", "1"},
    {"blanks and tabs around", "[s]\n  k \t=\t  v x \t\n", "s", "k", "v x"},
    {"one pair of quotes", "[s]\nk= \"quoted\" \n", "s", "k", "quoted"},
    {"only the outer quotes", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
    {"blank inside quotes kept", "[s]\nui_variation=\" Blanco\"\n", "s", "ui_variation", " Blanco"},
    {"quoted empty", "[s]\nmodel=\"\"\n", "s", "model", ""},
    {"one pair of single quotes", "[s]\nk= '011442' \n", "s", "k", "011442"},
    {"only the outer single quotes", "[s]\nk=''x''\n", "s", "k", "'x'"},
    {"unlike quotes kept", "[s]\nk='x\"\n", "s", "k", "'x\""},
    {"lone single quote kept", "[s]\nk='\n", "s", "k", "'"},
    {"unpaired quote kept", "[s]\nk=\"open\n", "s", "k", "\"open"},
    {"lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
    {"empty value", "[s]\nk\t\t= \n", "s", "k", ""},
    {"all after the first '='", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"trailing comment is value", "[s]\nk=18264 ; x\n", "s", "k", "18264 ; x"},
    {"missing section", "[a]\nk=1\n", "b", "k", ""},
    {"missing key", "[s]\nx=1\n", "s", "k", ""},
    {"key before any section", "k=1\n[s]\nx=1\n", "s", "k", ""},
    {"key of the next section", "[s]\nx=1\n[t]\nk=2\n", "s", "k", ""},
    {"comment is no key", "[s]\n;k=1\n \t; k=2\n", "s", "k", ""},
    {"commented-out key", "[s]\n;/light.0 = 3, 1\nlight.1=2\n", "s", "light.0", ""},
    {"key after comment", "[s]\n;k=1\nk=3\n", "s", "k", "3"},
    {"line without '=' is the key, empty", "[s]\n  k \t\nk=2\n", "s", "k", ""},
    {"comment after header", "[fuel]     //Long. Lat.  \r\nLeftMain\t= -1.6\r\n", "FUEL", "LeftMain", "-1.6"},
    {"blank after header", "[airplane_geometry] \r\nwing_area=1\r\n", "airplane_geometry", "wing_area", "1"},
    {"blanks before header", " \t[s]\nk=1\n", "s", "k", "1"},
    {"name ends at first ']'", "[s]x]\nk=1\n", "s", "k", "1"},
    {"'[' without ']' is no header", "[s]\n[broken\nk=1\n", "s", "k", "1"},
    {"'[' inside a line is no header", "[a]\nk=[s]\n;[s]\n[s]\nk=1\n", "s", "k", "1"},
    {"first of duplicate keys", "[s]\nk=1\nK=2\n", "s", "k", "1"},
    {"first of duplicate sections", "[s]\nk=1\n[S]\nk=2\n", "s", "k", "1"},
    {"only the first section counts", "[s]\nx=1\n[s]\nk=2\n", "s", "k", ""},
};

class ProfileFileReadTest : public ProfileFolderTest {};

TEST_F(ProfileFileReadTest, ReadsLikeAPrivateProfile) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        WriteBytes(At("x.cfg"), c.text);
        EXPECT_EQ(ProfileFile(".\\x.cfg").ReadString(c.section, c.key), c.expected);
    }
}

TEST_F(ProfileFileReadTest, MissingFileReadsEmptyAndStaysMissing) {
    ProfileFile missing(".\\Lastora.cfg");
    EXPECT_EQ(missing.ReadString("settings", "Cargo_Weight"), "");
    EXPECT_EQ(missing.ReadInteger("settings", "Fuel_Weight", 18250), 18250);
    EXPECT_TRUE(NamesIn(folder_).empty());
}

TEST_F(ProfileFileReadTest, IntegersFollowTheNumberRuleAfterTrimming) {
    WriteBytes(
        At("x.cfg"),
        "[w]\r\nplain = 18264 \r\nquoted=\"42\"\r\nmax_gross_weight = '011442'\r\nhex=0x2CB2\r\ncomment=18264 ; x\r\n"
        "fraction=73000.0\r\nempty=\r\n");
    ProfileFile file(".\\x.cfg");
    EXPECT_EQ(file.ReadInteger("w", "plain", -1), 18264);
    EXPECT_EQ(file.ReadInteger("W", "QUOTED", -1), 42);
    EXPECT_EQ(file.ReadInteger("w", "max_gross_weight", 73014), 11442);
    EXPECT_EQ(file.ReadInteger("w", "hex", -1), 11442);
    EXPECT_EQ(file.ReadInteger("w", "comment", -1), -1);
    EXPECT_EQ(file.ReadInteger("w", "fraction", -1), -1);
    EXPECT_EQ(file.ReadInteger("w", "empty", -1), -1);
    EXPECT_EQ(file.ReadInteger("w", "missing", 11442), 11442);
}

}  // namespace
}  // namespace profile_test
