// Kills the real save procedures (SaveProcedure) at every system call of the
// save, one kill per run, with strace's fault injection, and checks the folder
// after each: every file holds all of the procedure's keys with the new values
// or all with the old ones, never part of a plan; the files change in the
// order the procedure writes them; Aircraft.cfg is never missing; the copy of
// the original is whole; and the next save clears what the killed one left.
//
// strace counts each system call by its name: "inject=openat:when=7" kills at
// the seventh openat. So one traced run that completes lists the save's calls
// (those after SaveProcedure's marker), each with its count by name from the
// process's start, and each of them is then killed in a run of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SaveProcedureMarker.h"
#include "safewrite/SafeWrite.h"
#include "core/ProfileFile.h"

namespace {

namespace fs = std::filesystem;

const std::string kAircraft = "Aircraft.cfg";
const std::string kSettings = "Lastora.cfg";
const std::string kOriginalCopy = kAircraft + ProfileFile::kOriginalCopySuffix;

// The keys the two procedures write, with everything else a real aircraft
// file holds around them (CRLF, blanks around '=', comments).
struct AircraftKeys {
    std::string emptyWeight = "43308";
    std::string grossWeight = "73000";
    std::string cargoCapacity = "11442";
    std::string fuelCapacity = "18250";
    std::string cargo = "1000";
    std::string perTank = "250";
};

std::string AircraftCfg(const AircraftKeys& keys) {
    const std::string tank = keys.perTank + ",0.000000\r\n";
    return "[fltsim.0]\r\n"
           "title=Orvanta 400 Kill Test\r\n"
           "sim=orvanta\r\n"
           "\r\n"
           "; weights in pounds\r\n"
           "[WEIGHT_AND_BALANCE]\r\n"
           "max_gross_weight = " +
           keys.grossWeight +
           "\r\n"
           "empty_weight = " +
           keys.emptyWeight +
           "\r\n"
           "reference_datum_position = 0.000000, 0.000000, 0.000000\r\n"
           "Cargo_Capacity=" +
           keys.cargoCapacity +
           "\r\n"
           "Fuel_Capacity=" +
           keys.fuelCapacity +
           "\r\n"
           "max_number_of_stations=1\r\n"
           "station_load.0=" +
           keys.cargo +
           ",0.000000,0.000000,0.000000\r\n"
           "\r\n"
           "[FUEL]\r\n"
           "LEFTMAIN=0.000000,-16.666667,0.000000," +
           tank + "LEFTAUX=0.000000,-29.166667,0.000000," + tank + "RIGHTMAIN=0.000000,16.666667,0.000000," + tank +
           "RIGHTAUX=0.000000,29.166667,0.000000," + tank +
           "fuel_type=2\r\n"
           "number_of_tank_selectors=1\r\n";
}

std::string LastoraCfg(const std::string& cargo, const std::string& fuel) {
    return "[tool_settings]\r\nstart_screen_delay=0\r\n\r\n[settings]\r\nCargo_Weight=" + cargo +
           "\r\nFuel_Weight=" + fuel + "\r\n";
}

// One file of a procedure: its contents before and after the whole save.
struct PlanFile {
    std::string name;
    std::string before;
    std::string after;
};

struct Procedure {
    std::vector<std::string> args;
    std::vector<PlanFile> files;  // in the order the procedure writes them
};

Procedure SavePlanProcedure() {
    AircraftKeys planned;
    planned.cargo = "500";    // shorter, so that a file written over in place would show a torn end
    planned.perTank = "500";  // 12000 lbs of fuel: 500 gallons in each of four tanks
    return {{"plan", "500", "12000"},
            {{kSettings, LastoraCfg("1000", "6000"), LastoraCfg("500", "12000")},
             {kAircraft, AircraftCfg({}), AircraftCfg(planned)}}};
}

Procedure WeightSettingsProcedure() {
    AircraftKeys limits;
    limits.emptyWeight = "9000";
    limits.grossWeight = "72000";
    limits.cargoCapacity = "11000";
    limits.fuelCapacity = "18000";
    const std::string settings = LastoraCfg("1000", "6000");
    return {{"weights", "9000", "72000", "11000", "18000"},
            {{kAircraft, AircraftCfg({}), AircraftCfg(limits)}, {kSettings, settings, settings}}};
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a torn file holds: which of the changed lines are new, which old.
std::string Torn(const std::string& contents, const PlanFile& file) {
    const std::vector<std::string> now = Lines(contents), before = Lines(file.before), after = Lines(file.after);
    if (now.size() != before.size() || before.size() != after.size())
        return std::to_string(contents.size()) + " bytes, neither the old file nor the new";
    std::string fresh, stale, other;
    for (size_t i = 0; i < now.size(); ++i) {
        const std::string key = now[i].substr(0, now[i].find('='));
        if (before[i] == after[i]) {
            if (now[i] != before[i]) other += " [" + now[i] + "]";
        } else if (now[i] == after[i]) {
            fresh += " " + key;
        } else if (now[i] == before[i]) {
            stale += " " + key;
        } else {
            other += " [" + now[i] + "]";
        }
    }
    return "new:" + fresh + "; old:" + stale + (other.empty() ? "" : "; other lines:" + other);
}

bool IsLeftover(const std::string& name) {
    for (const std::string& file : {kAircraft, kSettings}) {
        const std::string prefix = "." + file + std::string(safe_write::kTempInfix);
        const std::string ending(safe_write::kTempEnding);
        if (name.size() > prefix.size() + ending.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

// Runs `argv` in `folder`, its output into `log`; the wait status.
int RunIn(const std::vector<std::string>& argv, const fs::path& folder, const fs::path& log) {
    pid_t child = fork();
    if (child == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

bool Completed(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Killed(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// One system call of the save: its name and its count among the process's
// calls of that name.
struct KillPoint {
    std::string syscall;
    int count = 0;
};

// The system calls in an strace log after the marker, each counted by name
// from the process's start; `marked` tells whether the marker was there.
std::vector<KillPoint> SaveCalls(const std::string& trace, bool& marked) {
    std::string marker = std::string("write(1, \"") + kSavingMarker;
    marker.replace(marker.find('\n'), 1, "\\n");
    std::map<std::string, int> counts;
    std::vector<KillPoint> calls;
    marked = false;
    for (std::string line : Lines(trace)) {
        line.erase(0, line.find_first_not_of("0123456789 "));  // the process id, under -f
        size_t paren = line.find('(');
        if (line.empty() || line[0] == '+' || line[0] == '-' || line[0] == '<' || paren == std::string::npos) continue;
        std::string name = line.substr(0, paren);
        int count = ++counts[name];
        if (marked) calls.push_back({name, count});
        if (line.compare(0, marker.size(), marker) == 0) marked = true;
    }
    return calls;
}

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("lastora-kill-" + std::to_string(getpid()));
        folder_ = base_ / "Orvanta";
        fs::remove_all(base_);
        fs::create_directories(base_);
        // The fault injection needs ptrace, which some sandboxes refuse.
        int status = RunIn({"strace", "-qq", "-o", "/dev/null", "--", "true"}, base_, base_ / "probe.log");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) FAIL() << "strace is missing: run tools/setup.sh";
        // In CI a skip would let the proof go quiet: there it fails.
        if (!Completed(status) && ReadBytes(base_ / "probe.log").find("not permitted") != std::string::npos) {
            if (std::getenv("CI"))
                FAIL() << "strace may not trace here, and CI is set: " << ReadBytes(base_ / "probe.log");
            GTEST_SKIP() << "strace may not trace here: " << ReadBytes(base_ / "probe.log");
        }
        ASSERT_TRUE(Completed(status)) << ReadBytes(base_ / "probe.log");
    }

    void TearDown() override { fs::remove_all(base_); }

    void FreshFolder(const Procedure& procedure) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const PlanFile& file : procedure.files) WriteBytes(folder_ / file.name, file.before);
    }

    std::vector<std::string> Command(const Procedure& procedure) const {
        std::vector<std::string> command = {SAVE_PROCEDURE};
        command.insert(command.end(), procedure.args.begin(), procedure.args.end());
        return command;
    }

    // Runs the procedure under strace, killed at `point` when one is given;
    // the calls it made after the marker.
    std::vector<KillPoint> Traced(const Procedure& procedure, const KillPoint* point, int& status) {
        std::vector<std::string> command = {"strace", "-f", "-qq", "-o", (base_ / "trace").string()};
        if (point) {
            command.push_back("-e");
            command.push_back("inject=" + point->syscall + ":signal=KILL:when=" + std::to_string(point->count));
        }
        command.push_back("--");
        for (const std::string& arg : Command(procedure)) command.push_back(arg);
        status = RunIn(command, folder_, base_ / "log");
        bool marked = false;
        std::vector<KillPoint> calls = SaveCalls(ReadBytes(base_ / "trace"), marked);
        EXPECT_TRUE(marked) << "no marker in the trace; output: " << ReadBytes(base_ / "log");
        return calls;
    }

    // The folder after a kill (or a whole save): each file whole, old or
    // new, never part of the plan; a later file new only where the earlier
    // ones are; nothing else but the copy of the original and our temporary
    // files. True when temporary files are left.
    bool CheckFolder(const Procedure& procedure, const std::string& when) {
        bool earlierAllNew = true;
        for (const PlanFile& file : procedure.files) {
            const fs::path path = folder_ / file.name;
            if (!fs::exists(path)) {
                ADD_FAILURE() << when << ": " << file.name << " is missing";
                continue;
            }
            const std::string contents = ReadBytes(path);
            const bool isNew = contents == file.after;
            if (!isNew && contents != file.before)
                ADD_FAILURE() << when << ": " << file.name << " holds part of the plan: " << Torn(contents, file);
            if (isNew && file.after != file.before && !earlierAllNew)
                ADD_FAILURE() << when << ": " << file.name << " changed before the file written ahead of it";
            earlierAllNew = earlierAllNew && isNew;
        }
        if (fs::exists(folder_ / kOriginalCopy)) {
            EXPECT_EQ(ReadBytes(folder_ / kOriginalCopy), AircraftCfg({})) << when << ": " << kOriginalCopy;
        }
        bool leftovers = false;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (IsLeftover(name)) {
                leftovers = true;
            } else if (name != kAircraft && name != kSettings && name != kOriginalCopy) {
                ADD_FAILURE() << when << ": a stray file " << name;
            }
        }
        return leftovers;
    }

    // After a whole save: every file new, the original kept, nothing left over.
    void CheckSaved(const Procedure& procedure, int status, const std::string& when) {
        EXPECT_TRUE(Completed(status)) << when << ": the save failed: " << ReadBytes(base_ / "log");
        for (const PlanFile& file : procedure.files) {
            const std::string contents = ReadBytes(folder_ / file.name);
            EXPECT_TRUE(contents == file.after) << when << ": " << file.name << " holds " << Torn(contents, file);
        }
        EXPECT_EQ(ReadBytes(folder_ / kOriginalCopy), AircraftCfg({})) << when << ": " << kOriginalCopy;
        EXPECT_FALSE(CheckFolder(procedure, when)) << when << ": temporary files left";
    }

    void KillAtEveryCall(const std::string& label, const Procedure& procedure) {
        const auto start = std::chrono::steady_clock::now();
        FreshFolder(procedure);
        int status = -1;
        const std::vector<KillPoint> points = Traced(procedure, nullptr, status);
        CheckSaved(procedure, status, "the save without a kill");
        ASSERT_FALSE(points.empty());

        int leftBehind = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const KillPoint& point = points[i];
            const std::string when = "killed at call " + std::to_string(i + 1) + " of the save (" + point.syscall + ")";
            FreshFolder(procedure);
            const std::vector<KillPoint> made = Traced(procedure, &point, status);
            // The run must have died right there: its calls up to the killed
            // one are the traced save's.
            if (!Killed(status) || made.size() != i + 1 || made.back().syscall != point.syscall) {
                ADD_FAILURE() << when << ": the run was not killed there (status " << status << ", " << made.size()
                              << " calls); the save's calls differ from run to run";
                continue;
            }
            if (CheckFolder(procedure, when)) ++leftBehind;
            // The next save finds whatever this one left and completes.
            status = RunIn(Command(procedure), folder_, base_ / "log");
            CheckSaved(procedure, status, when + ", then saved again");
        }
        // The kills must reach the moments that leave temporary files, or
        // their clearing went untested.
        EXPECT_GT(leftBehind, 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << label << ": " << points.size() << " kill points, " << leftBehind
                  << " of them left temporary files; " << seconds << " s\n";
        RecordProperty("kill_points", static_cast<int>(points.size()));
    }

    fs::path base_;
    fs::path folder_;
};

TEST_F(SaveKill, SavePlan) {
    KillAtEveryCall("SavePlan", SavePlanProcedure());
}

TEST_F(SaveKill, WeightSettingsOk) {
    KillAtEveryCall("weight settings OK", WeightSettingsProcedure());
}

}  // namespace
