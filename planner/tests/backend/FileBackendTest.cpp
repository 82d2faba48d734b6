// The safe write's cases that every system must pass alike: built into the
// native tests and into the Windows test program that runs under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "HeldLock.h"
#include "safewrite/SafeWrite.h"
#include "core/PlannerError.h"
#include "core/ProfileFile.h"
#include "safewrite/RollbackJournal.h"

namespace {

namespace fs = std::filesystem;

const std::string kOriginal = "; the maker's notes\r\n[WEIGHT_AND_BALANCE]\r\nempty_weight=4575\r\n";

// A leftover of an interrupted write of `file`, as this system names them.
std::string LeftoverOf(const std::string& file, const std::string& tag) {
#ifdef _WIN32
    return file + std::string(safe_write::kTempInfix) + tag + std::string(safe_write::kTempEnding);
#else
    return "." + file + std::string(safe_write::kTempInfix) + tag + std::string(safe_write::kTempEnding);
#endif
}

class FileBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = fs::temp_directory_path() / ("file-backend-" + std::string(test->name()) + "-" + std::to_string(now));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        home_ = fs::current_path();
        fs::current_path(folder_);
    }

    void TearDown() override {
        safe_write::SetTimings(safe_write::Timings());
        fs::current_path(home_);
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder_, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder_, ignored);
    }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    // Where the real system keeps the journal of .\Aircraft.cfg, its
    // folder made: the file's resolved path, facts and journal.
    struct AircraftJournal {
        safe_write::sys::Path target;
        safe_write::sys::Facts facts;
        safe_write::sys::Path journal;
    };
    static void FindAircraftJournal(AircraftJournal& found) {
        namespace sys = safe_write::sys;
        sys::System& system = sys::Real();
        ASSERT_EQ(system.Resolve(system.Native(".\\Aircraft.cfg"), found.target), sys::Error::None);
        ASSERT_EQ(system.LookAt(found.target, found.facts), sys::Error::None);
        found.journal = safe_write::journal::PathFor(system, found.target, found.facts);
        ASSERT_FALSE(found.journal.empty());
        ASSERT_EQ(system.MakeFolder(safe_write::steps::FolderOf(system, found.journal)), sys::Error::None);
    }

    // The error a write gives, or "" when it succeeded.
    static std::string WriteError(const std::string& path, const std::vector<ProfileFile::Entry>& entries,
                                  ProfileFile::Original original = ProfileFile::JustWrite) {
        try {
            ProfileFile(path, original).Write(entries);
        } catch (const PlannerError& error) {
            return error.what();
        }
        return "";
    }

    fs::path folder_;
    fs::path home_;
};

const std::vector<ProfileFile::Entry> kPlan = {
    {"WEIGHT_AND_BALANCE", "empty_weight", "43308"},
    {"weight_and_balance", "Cargo_Capacity", "11442"},
    {"FUEL", "LEFTMAIN", "1"},
};

TEST_F(FileBackendTest, WritesAllOfAProceduresKeysInOneChangeAndKeepsEveryOtherByte) {
    Write("Aircraft.cfg", kOriginal);
    EXPECT_EQ(WriteError(".\\Aircraft.cfg", kPlan), "");
    EXPECT_EQ(Read("Aircraft.cfg"),
              "; the maker's notes\r\n[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\nCargo_Capacity=11442\r\n"
              "\r\n[FUEL]\r\nLEFTMAIN=1\r\n");
    EXPECT_EQ(WriteError(".\\Lastora.cfg", {{"settings", "Cargo_Weight", "5"}, {"settings", "Fuel_Weight", "6"}}), "");
    EXPECT_EQ(Read("Lastora.cfg"), "[settings]\r\nCargo_Weight=5\r\nFuel_Weight=6\r\n") << "a missing file is made";
    EXPECT_EQ(Names(), (std::set<std::string>{"Aircraft.cfg", "Lastora.cfg"})) << "nothing else left behind";
}

TEST_F(FileBackendTest, RefusedWritesLeaveEverythingAsItWasAndSayWhy) {
    Write("Aircraft.cfg", kOriginal);
    fs::permissions(folder_ / "Aircraft.cfg", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(folder_ / "folder.cfg");
    const struct {
        const char* path;
        std::string error;
    } cases[] = {
        {".\\Aircraft.cfg",
         "Unable to write to .\\Aircraft.cfg.\nThe folder or the file may not be changed: clear the file's read-only "
         "mark, or start the planner from a folder you may change"},
        {".\\missing\\Aircraft.cfg", "Unable to write to .\\missing\\Aircraft.cfg"},
        {".\\folder.cfg", "Unable to write to .\\folder.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteError(c.path, kPlan, ProfileFile::KeepOriginal), c.error);
    }
    EXPECT_EQ(Read("Aircraft.cfg"), kOriginal);
    EXPECT_EQ(Names(), (std::set<std::string>{"Aircraft.cfg", "folder.cfg"}));
}

TEST_F(FileBackendTest, KeepsTheOriginalOnceAndRemovesOnlyThisFilesLeftovers) {
    Write("Aircraft.cfg", kOriginal);
    Write(LeftoverOf("Aircraft.cfg", "deadbeef"), "[WEIGHT_AND_BALANCE]\r\nempty_");
    const std::set<std::string> others = {LeftoverOf("Lastora.cfg", "0badf00d"), "Aircraft.cfg.lastora-notes.txt"};
    for (const std::string& name : others) Write(name, "x");

    EXPECT_EQ(WriteError(".\\Aircraft.cfg", {{"FUEL", "LEFTMAIN", "1"}}, ProfileFile::KeepOriginal), "");
    EXPECT_EQ(WriteError(".\\Aircraft.cfg", {{"FUEL", "LEFTMAIN", "2"}}, ProfileFile::KeepOriginal), "");
    EXPECT_EQ(Read("Aircraft.cfg.before-lastora"), kOriginal) << "made once, never written again";
    // A copy that is already there, whoever made it, stays as it is.
    Write("x.cfg", kOriginal);
    Write("x.cfg.before-lastora", "mine");
    EXPECT_EQ(WriteError(".\\x.cfg", {{"FUEL", "LEFTMAIN", "1"}}, ProfileFile::KeepOriginal), "");
    EXPECT_EQ(Read("x.cfg.before-lastora"), "mine");
    // A file that the write creates had no original.
    EXPECT_EQ(WriteError(".\\new.cfg", {{"FUEL", "LEFTMAIN", "1"}}, ProfileFile::KeepOriginal), "");

    std::set<std::string> expected = others;
    expected.insert({"Aircraft.cfg", "Aircraft.cfg.before-lastora", "x.cfg", "x.cfg.before-lastora", "new.cfg"});
    EXPECT_EQ(Names(), expected);
}

// Another planner that holds the lock and hangs makes the write fail in time,
// saying that the file is in use; once it lets go, writes go through.
TEST_F(FileBackendTest, ALockHeldTooLongFailsTheWriteAsInUse) {
    Write("Aircraft.cfg", kOriginal);
    safe_write::Timings quick;
    quick.lockWaitMs = 100;
    safe_write::SetTimings(quick);
    {
        HeldLock other(".\\Aircraft.cfg");
        ASSERT_TRUE(other.Held());
        EXPECT_EQ(WriteError(".\\Aircraft.cfg", kPlan),
                  "Unable to write to .\\Aircraft.cfg.\nThe file is in use by another program: close it (for example "
                  "the aircraft in the simulator) and save again");
        EXPECT_EQ(Read("Aircraft.cfg"), kOriginal);
    }
    EXPECT_EQ(WriteError(".\\Aircraft.cfg", kPlan), "");
    EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadString("FUEL", "LEFTMAIN"), "1");
}

// A file read once is trusted while its stamp holds. Replaced by another of the
// same size and write time (a copy keeps its original's write time), the
// file's identity tells them apart.
TEST_F(FileBackendTest, AReplacementWithTheSameSizeAndWriteTimeIsReadAfresh) {
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    Write("Aircraft.cfg", "[FUEL]\r\nLEFTMAIN=1\r\n");
    Write("copy.cfg", "[FUEL]\r\nLEFTMAIN=2\r\n");
    fs::last_write_time(folder_ / "Aircraft.cfg", longAgo);
    fs::last_write_time(folder_ / "copy.cfg", longAgo);
    ASSERT_EQ(fs::last_write_time(folder_ / "Aircraft.cfg"), fs::last_write_time(folder_ / "copy.cfg"));
    ProfileFile aircraft(".\\Aircraft.cfg");
    ASSERT_EQ(aircraft.ReadString("FUEL", "LEFTMAIN"), "1");
    fs::rename(folder_ / "copy.cfg", folder_ / "Aircraft.cfg");
    EXPECT_EQ(aircraft.ReadString("FUEL", "LEFTMAIN"), "2");
}

// A write in place ended after its journal was kept and part of the new
// text was written, as a crash ends it; then, before the next start,
// another program changes the file in place or nobody does. The next start
// puts the old text back only where nobody did: another program's change
// stays, the journal is set aside with the old text in it, and the pilot is
// told which file it was and where that text is. Room secured ahead never
// changes the file's length.
TEST_F(FileBackendTest, AWriteInPlaceEndedHalfwayIsPutBackAtTheNextStartUnlessAnotherProgramWroteSince) {
    namespace sys = safe_write::sys;
    const std::string kNew = "[FUEL]\r\nLEFTMAIN=9\r\n" + kOriginal + "; more notes\r\n";
    struct Case {
        const char* what;
        std::string (*change)(const std::string& torn);  // another program's, nullptr for none
    };
    const Case cases[] = {
        {"nobody changed it", nullptr},
        {"another program changed a line",
         [](const std::string& torn) { return torn.substr(0, torn.size() - 3) + "X\r\n"; }},
        {"another program appended a section", [](const std::string& torn) { return torn + "[theirs]\r\nnote=1\r\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sys::System& system = sys::Real();
        safe_write::sys::Use(nullptr);  // what an earlier start found is forgotten
        Write("Aircraft.cfg", kOriginal);
        AircraftJournal found;
        ASSERT_NO_FATAL_FAILURE(FindAircraftJournal(found));
        const sys::Path& target = found.target;
        const sys::Path& journalPath = found.journal;
        safe_write::journal::Kept kept;
        ASSERT_EQ(system.Identify(target, kept.file), sys::Error::None);
        kept.old = kOriginal;
        kept.written = kNew;
        {
            safe_write::journal::Entry journal(system);
            ASSERT_EQ(journal.Begin(journalPath, kept), sys::Error::None);
            safe_write::steps::OpenFile file(system);
            sys::Error opened = system.OpenToWrite(target, file.Slot());
            file.Opened(opened);
            ASSERT_EQ(opened, sys::Error::None);
            const sys::Error reserved = system.Reserve(file.Get(), kNew.size());
            EXPECT_TRUE(reserved == sys::Error::None || reserved == sys::Error::Unsupported);
            const std::string part = kNew.substr(0, 18);
            size_t written = 0;
            ASSERT_EQ(system.Write(file.Get(), 0, part.data(), part.size(), written), sys::Error::None);
            ASSERT_EQ(system.Flush(file.Get()), sys::Error::None);
            ASSERT_EQ(Read("Aircraft.cfg").size(), kOriginal.size()) << "room secured lengthens nothing";
        }  // ended here: the journal stays
        const std::string torn = Read("Aircraft.cfg");
        ASSERT_NE(torn, kOriginal);
        ASSERT_TRUE(system.Exists(journalPath));
        if (c.change) Write("Aircraft.cfg", c.change(torn));  // in place: the file keeps its id
        const std::string theirs = Read("Aircraft.cfg");

        ProfileFile::SettleJournals();
        const std::string read = ProfileFile(".\\Aircraft.cfg").ReadString("WEIGHT_AND_BALANCE", "empty_weight");
        const std::vector<std::string> told = ProfileFile::JournalNotices();
        EXPECT_FALSE(system.Exists(journalPath));
        if (!c.change) {
            EXPECT_EQ(read, "4575");
            EXPECT_EQ(Read("Aircraft.cfg"), kOriginal);
            EXPECT_TRUE(told.empty());
            continue;
        }
        EXPECT_EQ(Read("Aircraft.cfg"), theirs) << "another program's change is kept";
        ASSERT_EQ(told.size(), 1u);
        const std::string shown = system.Shown(kept.file.fullPath);
        EXPECT_NE(told[0].find("Another program changed, replaced or removed " + shown + " after a save"),
                  std::string::npos)
            << told[0];
        const size_t at = told[0].find("kept in ");
        ASSERT_NE(at, std::string::npos);
        const std::string aside = told[0].substr(at + 8);
        EXPECT_NE(aside.find(".set-aside-"), std::string::npos) << aside;
        std::ifstream in(aside, std::ios::binary);
        const std::string journal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(journal.find(kOriginal), std::string::npos) << "the earlier text is in the set-aside journal";
        std::error_code ignored;
        fs::remove(aside, ignored);
    }
}

// A journal that an earlier version of the planner left holds no new text
// to check the file against: it is never put back, but set aside, and the
// pilot told which file it was for.
TEST_F(FileBackendTest, AnEarlierVersionsJournalIsSetAsideNotPutBack) {
    namespace sys = safe_write::sys;
    sys::System& system = sys::Real();
    safe_write::sys::Use(nullptr);
    Write("Aircraft.cfg", "[FUEL]\r\nLEFTMAIN=2\r\n");
    AircraftJournal found;
    ASSERT_NO_FATAL_FAILURE(FindAircraftJournal(found));
    const sys::Path& target = found.target;
    const sys::Path& journalPath = found.journal;
    const sys::Facts& facts = found.facts;
    // "LASTORA-JOURNAL1", device, id, old length, the path in 32-bit
    // characters, the old text, a check sum.
    auto put = [](std::string& out, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::string old = "[FUEL]\r\nLEFTMAIN=1\r\n";
    std::string bytes = "LASTORA-JOURNAL1";
    put(bytes, facts.stamp.device, 8);
    put(bytes, facts.stamp.identity, 8);
    put(bytes, old.size(), 8);
    put(bytes, target.size(), 4);
    for (sys::Char c : target) put(bytes, static_cast<uint32_t>(c), 4);
    bytes += old + "CRC!";
    {
        safe_write::steps::OpenFile file(system);
        sys::Error made = system.CreateNew(journalPath, nullptr, file.Slot());
        file.Opened(made);
        ASSERT_EQ(made, sys::Error::None);
        ASSERT_EQ(safe_write::steps::WriteAll(system, file.Get(), bytes), sys::Error::None);
    }
    ProfileFile::SettleJournals();
    EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadString("FUEL", "LEFTMAIN"), "2");
    const std::vector<std::string> told = ProfileFile::JournalNotices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Another program changed, replaced or removed " + system.Shown(target)), std::string::npos)
        << told[0];
    EXPECT_FALSE(system.Exists(journalPath));
    const std::string aside = told[0].substr(told[0].find("kept in ") + 8);
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
    in.close();
    std::error_code ignored;
    fs::remove(aside, ignored);
}

}  // namespace
