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
#include "core/AtomicFile.h"
#include "core/PlannerError.h"
#include "core/ProfileFile.h"
#include "core/RollbackJournal.h"

namespace {

namespace fs = std::filesystem;

const std::string kOriginal = "; the maker's notes\r\n[WEIGHT_AND_BALANCE]\r\nempty_weight=4575\r\n";

// A leftover of an interrupted write of `file`, as this system names them.
std::string LeftoverOf(const std::string& file, const std::string& tag) {
#ifdef _WIN32
    return file + std::string(atomic_file::kTempInfix) + tag + std::string(atomic_file::kTempEnding);
#else
    return "." + file + std::string(atomic_file::kTempInfix) + tag + std::string(atomic_file::kTempEnding);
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
        atomic_file::SetTimings(atomic_file::Timings());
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
    atomic_file::Timings quick;
    quick.lockWaitMs = 100;
    atomic_file::SetTimings(quick);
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
// text was written, as a crash ends it: the next read puts the old text
// back, on this system's own journal folder, and takes the journal away.
// Room secured ahead never changes the file's length.
TEST_F(FileBackendTest, AWriteInPlaceEndedHalfwayIsPutBackByTheNextRead) {
    namespace sys = atomic_file::sys;
    sys::System& system = sys::Real();
    Write("Aircraft.cfg", kOriginal);
    sys::Path target;
    ASSERT_EQ(system.Resolve(system.Native(".\\Aircraft.cfg"), target), sys::Error::None);
    sys::Facts facts;
    ASSERT_EQ(system.LookAt(target, facts), sys::Error::None);
    const sys::Path journalPath = atomic_file::journal::PathFor(system, target, facts);
    ASSERT_FALSE(journalPath.empty());
    {
        atomic_file::journal::Entry journal(system);
        ASSERT_EQ(journal.Begin(journalPath, target, facts, kOriginal), sys::Error::None);
        atomic_file::steps::OpenFile file(system);
        sys::Error opened = system.OpenToWrite(target, file.Slot());
        file.Opened(opened);
        ASSERT_EQ(opened, sys::Error::None);
        const sys::Error reserved = system.Reserve(file.Get(), 4 * kOriginal.size());
        EXPECT_TRUE(reserved == sys::Error::None || reserved == sys::Error::Unsupported);
        const std::string torn = "[FUEL]\r\nLEFTMAIN=9";
        size_t written = 0;
        ASSERT_EQ(system.Write(file.Get(), 0, torn.data(), torn.size(), written), sys::Error::None);
        ASSERT_EQ(system.Flush(file.Get()), sys::Error::None);
        ASSERT_EQ(Read("Aircraft.cfg").size(), kOriginal.size()) << "room secured lengthens nothing";
        ASSERT_NE(Read("Aircraft.cfg"), kOriginal);
    }  // ended here: the journal stays
    ASSERT_TRUE(system.Exists(journalPath));
    EXPECT_EQ(ProfileFile(".\\Aircraft.cfg").ReadString("WEIGHT_AND_BALANCE", "empty_weight"), "4575");
    EXPECT_EQ(Read("Aircraft.cfg"), kOriginal);
    EXPECT_FALSE(system.Exists(journalPath));
    EXPECT_EQ(Names(), std::set<std::string>{"Aircraft.cfg"});
}

}  // namespace
