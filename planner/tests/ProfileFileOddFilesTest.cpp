#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

namespace profile_test {
namespace {

using namespace std::string_literals;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kLittleEndianBom = "\xFF\xFE";
const std::string kBigEndianBom = "\xFE\xFF";

// ASCII text in UTF-16 code units of either byte order.
std::string Utf16(const std::string& ascii, bool bigEndian = false) {
    std::string units;
    for (char c : ascii) units += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return units;
}
std::string Le(const std::string& ascii) {
    return kLittleEndianBom + Utf16(ascii);
}

// A file read for key "k" of section "s", then written with k = "NEW".
struct OddCase {
    std::string what;
    std::string before;
    std::string read;
    std::string after;
};

std::vector<OddCase> OddCases() {
    std::string longLine(1 << 20, 'x');
    return {
        {"no final newline, key last", "[s]\r\nk=1", "1", "[s]\r\nk=NEW"},
        {"no final newline, key missing", "[s]\r\nx=1", "", "[s]\r\nx=1\r\nk=NEW\r\n"},
        {"no final newline, header only", "[s]", "", "[s]\r\nk=NEW\r\n"},
        {"no final newline, section missing", "[a]\nx=1", "", "[a]\nx=1\n\n[s]\nk=NEW\n"},
        {"CR only", "[a]\rk=0\r[s]\rk=1\r", "1", "[a]\rk=0\r[s]\rk=NEW\r"},
        {"CR only, key missing", "[s]\rx=1\r", "", "[s]\rx=1\rk=NEW\r"},
        {"CR only, section missing", "[a]\rx=1\r\r", "", "[a]\rx=1\r\r[s]\rk=NEW\r"},
        {"mixed endings stay per line", "[s]\r\nk=1\ny=2\r", "1", "[s]\r\nk=NEW\ny=2\r"},
        {"added line takes its neighbour's ending", "[s]\r\nx=1\ny=2\r\n\n", "", "[s]\r\nx=1\ny=2\r\nk=NEW\r\n\n"},
        {"CR before CRLF is two endings", "[s]\r\r\nk=1\r\n", "1", "[s]\r\r\nk=NEW\r\n"},
        {"byte order mark", kBom + "[s]\r\nk=1\r\n", "1", kBom + "[s]\r\nk=NEW\r\n"},
        {"byte order mark only", kBom, "", kBom + "[s]\r\nk=NEW\r\n"},
        {"NUL bytes and junk", "[s]\n\0\x01\xff junk\nk=1\n\x80\0=\n"s, "1", "[s]\n\0\x01\xff junk\nk=NEW\n\x80\0=\n"s},
        {"NUL inside the value", "[s]\nk=1\0z\r\n"s, "1\0z"s, "[s]\nk=NEW\r\n"},
        {"very long line before the key", "[s]\n" + longLine + "\nk=1\n", "1", "[s]\n" + longLine + "\nk=NEW\n"},
        {"very long value", "[s]\nk=" + longLine + "\nz=2\n", longLine, "[s]\nk=NEW\nz=2\n"},
        {"lines without '='", "[s]\njust words\n[\nk=1\n", "1", "[s]\njust words\n[\nk=NEW\n"},
        {"UTF-16", Le("[s]\r\nk=1\r\n"), "1", Le("[s]\r\nk=NEW\r\n")},
        {"UTF-16, key missing", Le("[s]\r\nx=1\r\n"), "", Le("[s]\r\nx=1\r\nk=NEW\r\n")},
        {"UTF-16, section missing", Le("[a]\r\n"), "", Le("[a]\r\n\r\n[s]\r\nk=NEW\r\n")},
        {"UTF-16, empty", kLittleEndianBom, "", Le("[s]\r\nk=NEW\r\n")},
        // e acute, a surrogate pair, a lone surrogate, NUL, then the key
        {"UTF-16, any code units kept", Le("[s]\r\n") + "\xE9\0\x3D\xD8\x00\xDE\x00\xD8\0\0"s + Utf16("=x\r\nk=1"), "1",
         Le("[s]\r\n") + "\xE9\0\x3D\xD8\x00\xDE\x00\xD8\0\0"s + Utf16("=x\r\nk=NEW")},
        {"UTF-16, odd last byte kept last", Le("[s]\r\nx=1\r\n") + "\x41", "", Le("[s]\r\nx=1\r\nk=NEW\r\n") + "\x41"},
        {"UTF-16 big-endian", kBigEndianBom + Utf16("[s]\nk=1\n", true), "1",
         kBigEndianBom + Utf16("[s]\nk=NEW\n", true)},
    };
}

class ProfileFileOddFilesTest : public ProfileFolderTest {};

TEST_F(ProfileFileOddFilesTest, ReadsAndWritesOnlyTheOneLine) {
    for (const OddCase& c : OddCases()) {
        SCOPED_TRACE(c.what);
        WriteBytes(At("x.cfg"), c.before);
        ProfileFile file(".\\x.cfg");
        EXPECT_EQ(file.ReadString("s", "k"), c.read);
        file.WriteString("s", "k", "NEW");
        EXPECT_EQ(ReadBytes(At("x.cfg")), c.after);
        EXPECT_EQ(ProfileFile(".\\x.cfg").ReadString("s", "k"), "NEW");
    }
}

}  // namespace
}  // namespace profile_test
