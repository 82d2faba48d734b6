#include "ProfileFileTestFolder.h"

#include "core/ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace profile_test {
namespace {

// Everything a full save writes into the aircraft file: SavePlan's station
// load and tanks for 5000 and 18250 pounds, then the weight dialog's four keys.
struct Write {
    const char* section;
    const char* key;
    const char* value;
};
const Write kAircraftWrites[] = {
    {"WEIGHT_AND_BALANCE", "station_load.0", "5000,0.000000,0.000000,0.000000"},
    {"FUEL", "LEFTMAIN", "0.000000,-16.666667,0.000000,760,0.000000"},
    {"FUEL", "LEFTAUX", "0.000000,-29.166667,0.000000,760,0.000000"},
    {"FUEL", "RIGHTMAIN", "0.000000,16.666667,0.000000,760,0.000000"},
    {"FUEL", "RIGHTAUX", "0.000000,29.166667,0.000000,760,0.000000"},
    {"WEIGHT_AND_BALANCE", "empty_weight", "43308"},
    {"WEIGHT_AND_BALANCE", "max_gross_weight", "73000"},
    {"WEIGHT_AND_BALANCE", "Cargo_Capacity", "11442"},
    {"WEIGHT_AND_BALANCE", "Fuel_Capacity", "18250"},
};

struct FixtureCase {
    const char* file;
    const char* ending;
    std::set<std::string> rewritten;  // keys the file has, in upper case
    std::set<std::string> added;      // keys it lacks
};

// Our own small files with the quirks of real aircraft files: always run.
const FixtureCase kOwnFixtures[] = {
    {"lowercase-crlf.cfg",
     "\r\n",
     {"STATION_LOAD.0", "LEFTMAIN", "LEFTAUX", "RIGHTMAIN", "RIGHTAUX", "EMPTY_WEIGHT", "MAX_GROSS_WEIGHT"},
     {"CARGO_CAPACITY", "FUEL_CAPACITY"}},
    {"capitalised-lf.cfg",
     "\n",
     {"STATION_LOAD.0", "EMPTY_WEIGHT", "MAX_GROSS_WEIGHT"},
     {"LEFTMAIN", "LEFTAUX", "RIGHTMAIN", "RIGHTAUX", "CARGO_CAPACITY", "FUEL_CAPACITY"}},
};

// Real aircraft files from public add-ons, kept outside the repository: run
// where they are present beside it (as in CI), skipped otherwise.
const FixtureCase kRealFixtures[] = {
    {"hp52-hampden-fs2004.cfg",
     "\r\n",
     {"STATION_LOAD.0", "LEFTMAIN", "LEFTAUX", "RIGHTMAIN", "RIGHTAUX", "EMPTY_WEIGHT", "MAX_GROSS_WEIGHT"},
     {"CARGO_CAPACITY", "FUEL_CAPACITY"}},
    {"dla-jodel-dr1050-fsx.cfg",
     "\n",
     {"STATION_LOAD.0", "EMPTY_WEIGHT", "MAX_GROSS_WEIGHT"},
     {"LEFTMAIN", "LEFTAUX", "RIGHTMAIN", "RIGHTAUX", "CARGO_CAPACITY", "FUEL_CAPACITY"}},
    {"fsx-c208b-grand-caravan-es.cfg",
     "\r\n",
     {"STATION_LOAD.0", "LEFTMAIN", "RIGHTMAIN", "EMPTY_WEIGHT", "MAX_GROSS_WEIGHT"},
     {"LEFTAUX", "RIGHTAUX", "CARGO_CAPACITY", "FUEL_CAPACITY"}},
};

struct Quirk {
    const char* file;
    const char* section;
    const char* key;
    const char* value;
};

const Quirk kOwnQuirks[] = {
    {"lowercase-crlf.cfg", "FUEL", "LEFTTIP", "0.0, -14.0, 0.0, 104.0, 0.0"},
    {"lowercase-crlf.cfg", "FUEL", "LeftAux", "0.0, -10.0, 0.0, 200.0, 0.0\t// outer"},
    {"lowercase-crlf.cfg", "weight_and_balance", "MAX_GROSS_WEIGHT", "18756.0 // pounds"},
    {"lowercase-crlf.cfg", "fltsim.0", "panel", ""},
    {"lowercase-crlf.cfg", "fltsim.0", "ui_variation", " Silver"},
    {"lowercase-crlf.cfg", "lights", "light.0", "3, -2.0, -18.0, 3.0, fx_navred"},
    {"capitalised-lf.cfg", "WEIGHT_AND_BALANCE", "empty_weight", "1212"},
    {"capitalised-lf.cfg", "WEIGHT_AND_BALANCE", "station_load.0", "170, 0.5, -0.9, 0 ;/ pilot"},
    {"capitalised-lf.cfg", "LIGHTS", "light.0", ""},
    {"capitalised-lf.cfg", "fltsim.0", "panel", ""},
    {"capitalised-lf.cfg", "FLTSIM.0", "ui_variation", "\xC3\x89toile"},
};

const Quirk kRealQuirks[] = {
    {"hp52-hampden-fs2004.cfg", "FUEL", "LEFTTIP", "0.0, -14.0, 0.0, 104.0, 0.0"},
    {"hp52-hampden-fs2004.cfg", "weight_and_balance", "MAX_GROSS_WEIGHT", "18756.0"},
    {"dla-jodel-dr1050-fsx.cfg", "WEIGHT_AND_BALANCE", "empty_weight", "1212"},
    {"dla-jodel-dr1050-fsx.cfg", "LIGHTS", "light.0", ""},
    {"dla-jodel-dr1050-fsx.cfg", "fltsim.0", "panel", ""},
    {"fsx-c208b-grand-caravan-es.cfg", "fltsim.3", "ui_variation", " Blanco"},
    {"fsx-c208b-grand-caravan-es.cfg", "fltsim.0", "panel", ""},
    {"fsx-c208b-grand-caravan-es.cfg", "FUEL", "LEFTMAIN",
     "-17.0, -1.1, 2.5, 166.0, 3.6     //Longitudinal (feet), Lateral (feet), Vertical (feet), "
     "Usable(gallons), Unusable (gallons)"},
};

bool RealFixturesPresent() {
    return fs::is_directory(REAL_FIXTURES_DIR);
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string Trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Lines with their own endings, so that joining them gives the text back.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

std::string EndingOf(const std::string& line) {
    return line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? "\r\n" : "\n";
}

class ProfileFileFixtureTest : public ProfileFolderTest {
protected:
    void ExpectFullSaveChangesOnlyTheWrittenLines(const fs::path& folder, const FixtureCase& fixture);

    std::map<std::string, std::string> ExpectedValues() const {
        std::map<std::string, std::string> values;
        for (const Write& w : kAircraftWrites) values[Upper(w.key)] = w.value;
        return values;
    }
};

void ProfileFileFixtureTest::ExpectFullSaveChangesOnlyTheWrittenLines(const fs::path& folder,
                                                                      const FixtureCase& fixture) {
    SCOPED_TRACE(fixture.file);
    const std::string original = ReadBytes(folder / fixture.file);
    ASSERT_FALSE(original.empty()) << "missing fixture";
    fs::remove(At("Lastora.cfg"));
    WriteBytes(At("Aircraft.cfg"), original);

    {
        ProfileFile aircraft(".\\Aircraft.cfg");
        ProfileFile settings(".\\Lastora.cfg");
        settings.WriteInteger("settings", "Cargo_Weight", 5000);
        settings.WriteInteger("settings", "Fuel_Weight", 18250);
        for (const Write& w : kAircraftWrites) aircraft.WriteString(w.section, w.key, w.value);
    }
    EXPECT_EQ(ReadBytes(At("Lastora.cfg")), "[settings]\r\nCargo_Weight=5000\r\nFuel_Weight=18250\r\n");

    // Walk both files line by line: a line is either kept as it was, or
    // rewritten after its '=' and blanks with the ending kept, or added as
    // "key=value" with the file's ending. Nothing else may differ.
    const std::map<std::string, std::string> values = ExpectedValues();
    const std::vector<std::string> before = Lines(original);
    const std::vector<std::string> after = Lines(ReadBytes(At("Aircraft.cfg")));
    std::set<std::string> rewritten;
    std::set<std::string> added;
    size_t b = 0;
    for (const std::string& line : after) {
        if (b < before.size() && line == before[b]) {
            ++b;
            continue;
        }
        if (b < before.size()) {
            const std::string& old = before[b];
            size_t equals = old.find('=');
            size_t valueAt = old.find_first_not_of(" \t", equals + 1);
            std::string key = Upper(Trimmed(old.substr(0, equals)));
            std::string ending = EndingOf(old);
            if (equals != std::string::npos && values.count(key) &&
                line == old.substr(0, valueAt) + values.at(key) + ending) {
                rewritten.insert(key);
                ++b;
                continue;
            }
        }
        size_t equals = line.find('=');
        std::string key = Upper(line.substr(0, equals));
        EXPECT_TRUE(equals != std::string::npos && values.count(key) &&
                    line == line.substr(0, equals + 1) + values.at(key) + fixture.ending)
            << "unexpected line: " << line;
        added.insert(key);
    }
    EXPECT_EQ(b, before.size()) << "original lines lost from line " << b + 1;
    EXPECT_EQ(rewritten, fixture.rewritten);
    EXPECT_EQ(added, fixture.added);

    ProfileFile aircraft(".\\Aircraft.cfg");
    for (const Write& w : kAircraftWrites) EXPECT_EQ(aircraft.ReadString(w.section, w.key), w.value) << w.key;
    ProfileFile settings(".\\Lastora.cfg");
    EXPECT_EQ(settings.ReadInteger("settings", "Cargo_Weight", 0), 5000);
    EXPECT_EQ(settings.ReadInteger("settings", "Fuel_Weight", 0), 18250);
}

TEST_F(ProfileFileFixtureTest, FullSaveChangesOnlyTheWrittenLinesOfOurFiles) {
    for (const FixtureCase& fixture : kOwnFixtures) ExpectFullSaveChangesOnlyTheWrittenLines(OWN_FIXTURES_DIR, fixture);
}

TEST_F(ProfileFileFixtureTest, FullSaveChangesOnlyTheWrittenLinesOfRealAircraftFiles) {
    if (!RealFixturesPresent()) GTEST_SKIP() << "real aircraft files not found at " << REAL_FIXTURES_DIR;
    for (const FixtureCase& fixture : kRealFixtures)
        ExpectFullSaveChangesOnlyTheWrittenLines(REAL_FIXTURES_DIR, fixture);
}

void ExpectQuirks(const fs::path& folder, const std::vector<Quirk>& quirks) {
    for (const Quirk& q : quirks) {
        SCOPED_TRACE(std::string(q.file) + " " + q.key);
        ASSERT_TRUE(fs::exists(folder / q.file));
        EXPECT_EQ(ProfileFile((folder / q.file).string()).ReadString(q.section, q.key), q.value);
    }
}

TEST_F(ProfileFileFixtureTest, ReadsTheQuirksOfOurFiles) {
    ExpectQuirks(OWN_FIXTURES_DIR, {std::begin(kOwnQuirks), std::end(kOwnQuirks)});
}

TEST_F(ProfileFileFixtureTest, ReadsTheQuirksOfRealAircraftFiles) {
    if (!RealFixturesPresent()) GTEST_SKIP() << "real aircraft files not found at " << REAL_FIXTURES_DIR;
    ExpectQuirks(REAL_FIXTURES_DIR, {std::begin(kRealQuirks), std::end(kRealQuirks)});
}

}  // namespace
}  // namespace profile_test
