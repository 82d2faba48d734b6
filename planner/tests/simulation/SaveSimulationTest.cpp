// The planner's two saves (the main window's and the weight settings' OK)
// run against a simulated system with POSIX's and Windows' rules, ended after
// every one of their system calls, killed or by a power cut, with every call
// refused in turn, and with another writer coming between any two calls.
// Whatever happens, each file holds the whole old plan or the whole new one
// (where the file is written in place, as the Windows profile functions
// write, it may also hold the new plan followed by the old one's end), a
// finished save is on the disk, a failure is reported, no writer's key is
// lost, and the next save goes through and cleans up.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "../SaveRun.h"
#include "SimulatedSystem.h"
#include "core/IniText.h"
#include "core/ProfileFile.h"

namespace {

using Fault = atomic_file::sys::Fault;
using Rules = SimulatedSystem::Rules;

const std::string kAircraft = "Aircraft.cfg";
const std::string kSettings = "Lastora.cfg";
const std::string kCopy = kAircraft + ProfileFile::kOriginalCopySuffix;

// Values longer than the ones the saves write, so that a file written in
// place shrinks.
const std::string kOldAircraft =
    "[WEIGHT_AND_BALANCE]\r\nempty_weight=45000\r\nmax_gross_weight=80000\r\nCargo_Capacity=11442\r\n"
    "Fuel_Capacity=18250\r\nstation_load.0=11111,0.000000,0.000000,0.000000\r\n\r\n[FUEL]\r\n"
    "LEFTMAIN=0.000000,-16.666667,0.000000,760,0.000000\r\nLEFTAUX=0.000000,-29.166667,0.000000,760,0.000000\r\n"
    "RIGHTMAIN=0.000000,16.666667,0.000000,760,0.000000\r\nRIGHTAUX=0.000000,29.166667,0.000000,760,0.000000\r\n"
    "; the maker's notes after the plan\r\n";
const std::string kOldSettings =
    "[tool_settings]\r\nstart_screen_delay=0\r\n\r\n[settings]\r\nCargo_Weight=11111\r\nFuel_Weight=18250\r\n";

struct Scene {
    const char* name;
    Rules rules;
    bool takesNewFiles;
    bool aircraftHeld;  // another program holds it without letting it be replaced
    bool inPlace() const { return !takesNewFiles || aircraftHeld; }
};

const Scene kSetups[] = {
    {"POSIX", Rules::Posix, true, false},
    {"POSIX, a folder that takes no new file", Rules::Posix, false, false},
    {"Windows", Rules::Windows, true, false},
    {"Windows, a folder that takes no new file", Rules::Windows, false, false},
    {"Windows, Aircraft.cfg held by another program", Rules::Windows, true, true},
};

struct Outcome {
    std::vector<std::string> boxes;  // error boxes
    int savingFrom = 0;              // the calls before the save
};

// The program started in the simulated folder, the values set, the save run
// and answered Yes; ended where the system ends it.
Outcome RunProcedure(SimulatedSystem& system, SaveKind procedure) {
    struct Using {
        explicit Using(SimulatedSystem& simulated) { atomic_file::sys::Use(&simulated); }
        ~Using() {
            atomic_file::sys::Use(nullptr);
            atomic_file::SetTimings(atomic_file::Timings());
        }
    } using_(system);
    atomic_file::Timings quick;
    quick.retryDelayMs = 0;
    atomic_file::SetTimings(quick);
    Outcome outcome;
    const std::vector<int32_t> values =
        procedure == SaveKind::Plan ? std::vector<int32_t>{5, 400} : std::vector<int32_t>{4500, 8000, 1144, 1825};
    try {
        outcome.boxes = RunSave(procedure, values, [&] { outcome.savingFrom = system.Calls(); });
    } catch (const ProgramEnded&) {
    }
    return outcome;
}

SimulatedSystem MakeSystem(const Scene& setup, const Files& files) {
    SimulatedSystem system(setup.rules, files);
    system.takesNewFiles = setup.takesNewFiles;
    if (setup.aircraftHeld) system.held.insert(kAircraft);
    return system;
}

// The copy of the original is made only where the folder takes a new file.
Files WithoutCopy(Files files) {
    files.erase(kCopy);
    return files;
}

std::string Described(const Files& files) {
    std::ostringstream text;
    for (const auto& [name, contents] : files) text << "--- " << name << "\n" << contents << "\n";
    return text.str();
}

// The whole save once, undisturbed: the files it leaves and its calls.
struct Reference {
    Files saved;
    int savingFrom = 0;
    int calls = 0;
};

// The new files are the ones a plain replace leaves; every setup's finished
// save must leave exactly those.
Reference Undisturbed(const Scene& setup, SaveKind procedure, const Files& start) {
    SimulatedSystem plain(Rules::Posix, start);
    Outcome plainRun = RunProcedure(plain, procedure);
    EXPECT_TRUE(plainRun.boxes.empty()) << plainRun.boxes.front();
    SimulatedSystem system = MakeSystem(setup, start);
    Outcome run = RunProcedure(system, procedure);
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front();
    EXPECT_EQ(Described(WithoutCopy(system.Seen())), Described(WithoutCopy(plain.Seen())))
        << "the finished save's files";
    return {plain.Seen(), run.savingFrom, system.Calls()};
}

// What may be under a file's name while its save is under way.
bool Allowed(const std::string& contents, const std::string& before, const std::string& after, bool inPlace) {
    if (contents == before || contents == after) return true;
    // Written in place, its end not yet set.
    return inPlace && after.size() < before.size() && contents == after + before.substr(after.size());
}

// "" when the folder is as a save may leave it, else what is wrong.
std::string Whole(const Files& files, const Files& before, const Files& after, const Scene& setup, SaveKind procedure) {
    if (!files.count(kAircraft)) return "Aircraft.cfg is gone";
    const std::string& aircraft = files.at(kAircraft);
    if (!Allowed(aircraft, before.at(kAircraft), after.at(kAircraft), setup.inPlace())) {
        return "Aircraft.cfg holds part of a change";
    }
    const std::string settings = files.count(kSettings) ? files.at(kSettings) : "";
    const std::string settingsBefore = before.count(kSettings) ? before.at(kSettings) : "";
    if (!Allowed(settings, settingsBefore, after.at(kSettings), !setup.takesNewFiles)) {
        return "Lastora.cfg holds part of a plan";
    }
    if (procedure == SaveKind::Plan && aircraft != before.at(kAircraft) && settings != after.at(kSettings)) {
        return "Aircraft.cfg changed before Lastora.cfg";
    }
    if (files.count(kCopy) && files.at(kCopy) != before.at(kAircraft)) return "the original's copy is not whole";
    return "";
}

// Whether two aircraft files give the same values for every key a save writes.
bool SamePlan(const std::string& one, const std::string& other) {
    const std::pair<const char*, const char*> keys[] = {{"WEIGHT_AND_BALANCE", "empty_weight"},
                                                        {"WEIGHT_AND_BALANCE", "max_gross_weight"},
                                                        {"WEIGHT_AND_BALANCE", "Cargo_Capacity"},
                                                        {"WEIGHT_AND_BALANCE", "Fuel_Capacity"},
                                                        {"WEIGHT_AND_BALANCE", "station_load.0"},
                                                        {"FUEL", "LEFTMAIN"},
                                                        {"FUEL", "LEFTAUX"},
                                                        {"FUEL", "RIGHTMAIN"},
                                                        {"FUEL", "RIGHTAUX"}};
    for (const auto& [section, key] : keys) {
        if (ini::FindRawValue(one, section, key) != ini::FindRawValue(other, section, key)) return false;
    }
    return true;
}

// The next start and save in the folder that `files` are: it goes through,
// leaves the new plan and nothing of ours but the files and the copy.
std::string NextSaveCleansUp(const Files& files, const Files& after, const Scene& setup, SaveKind procedure) {
    SimulatedSystem system = MakeSystem(setup, files);
    Outcome run = RunProcedure(system, procedure);
    if (!run.boxes.empty()) return "the next save failed: " + run.boxes.front();
    Files now = system.Seen();
    for (const auto& entry : now) {
        if (entry.first != kAircraft && entry.first != kSettings && entry.first != kCopy) {
            return "left behind: " + entry.first;
        }
    }
    // A file torn by an in-place write keeps the old end after the new plan;
    // the keys read right all the same.
    const bool wasWhole = files.at(kAircraft) == after.at(kAircraft) || files.at(kAircraft) == kOldAircraft;
    if (wasWhole ? now.at(kAircraft) != after.at(kAircraft) : !SamePlan(now.at(kAircraft), after.at(kAircraft))) {
        return "the next save did not leave the new plan";
    }
    return "";
}

struct Failures {
    int count = 0;
    std::string first;
    void Add(const std::string& where, const std::string& what, const Files& files) {
        if (what.empty()) return;
        if (count++ == 0) first = where + ": " + what + "\n" + Described(files);
    }
};

const SaveKind kProcedures[] = {SaveKind::Plan, SaveKind::Weights};
const char* Name(SaveKind procedure) {
    return procedure == SaveKind::Plan ? "the main window's save" : "the weight settings' OK";
}

TEST(SaveSimulation, EndedAfterEveryCallKilledOrByAPowerCutEachFileIsWholeOldOrWholeNew) {
    const Files start = {{kAircraft, kOldAircraft}, {kSettings, kOldSettings}};
    for (const Scene& setup : kSetups) {
        for (SaveKind procedure : kProcedures) {
            SCOPED_TRACE(std::string(setup.name) + ", " + Name(procedure));
            const Reference reference = Undisturbed(setup, procedure, start);
            ASSERT_NE(reference.saved.at(kAircraft), kOldAircraft);
            ASSERT_GT(reference.calls, reference.savingFrom);
            Failures failures;
            for (int call = reference.savingFrom; call <= reference.calls; ++call) {
                SimulatedSystem system = MakeSystem(setup, start);
                system.EndAfter(call);
                RunProcedure(system, procedure);
                const std::string where =
                    "ended after call " + std::to_string(call) + " of " + std::to_string(reference.calls);
                for (const bool powerCut : {false, true}) {
                    const Files after = powerCut ? system.AfterPowerCut() : system.AfterKill();
                    const std::string how = where + (powerCut ? " by a power cut" : " by a kill");
                    failures.Add(how, Whole(after, start, reference.saved, setup, procedure), after);
                    if (after.count(kAircraft)) {
                        failures.Add(how, NextSaveCleansUp(after, reference.saved, setup, procedure), after);
                    }
                }
            }
            // A save that has returned is on the disk.
            SimulatedSystem finished = MakeSystem(setup, start);
            RunProcedure(finished, procedure);
            failures.Add(
                "a power cut after the save",
                WithoutCopy(finished.AfterPowerCut()) == WithoutCopy(reference.saved) ? "" : "the plan is lost",
                finished.AfterPowerCut());
            EXPECT_EQ(failures.count, 0) << failures.first;
        }
    }
}

TEST(SaveSimulation, EveryCallRefusedInTurnTheSaveFailsVisiblyOrSavesAll) {
    const Files start = {{kAircraft, kOldAircraft}, {kSettings, kOldSettings}};
    const Fault faults[] = {Fault::Missing, Fault::Exists,   Fault::InUse, Fault::Refused,
                            Fault::TooLong, Fault::NotAFile, Fault::Other};
    for (const Scene& setup : kSetups) {
        for (SaveKind procedure : kProcedures) {
            SCOPED_TRACE(std::string(setup.name) + ", " + Name(procedure));
            const Reference reference = Undisturbed(setup, procedure, start);
            Failures failures;
            for (int call = reference.savingFrom + 1; call <= reference.calls; ++call) {
                for (Fault fault : faults) {
                    SimulatedSystem system = MakeSystem(setup, start);
                    system.Refuse(call, fault);
                    Outcome run = RunProcedure(system, procedure);
                    const Files after = system.Seen();
                    const std::string where = "call " + std::to_string(call) + " refused with fault " +
                                              std::to_string(static_cast<int>(fault));
                    if (run.boxes.empty() && after.at(kAircraft) != reference.saved.at(kAircraft)) {
                        failures.Add(where, "no error shown, but the plan is not saved", after);
                    }
                    failures.Add(where, Whole(after, start, reference.saved, setup, procedure), after);
                    failures.Add(where, NextSaveCleansUp(after, reference.saved, setup, procedure), after);
                }
            }
            EXPECT_EQ(failures.count, 0) << failures.first;
        }
    }
}

std::string ValueIn(const Files& files, const std::string& file, const std::string& section, const std::string& key) {
    if (!files.count(file)) return "";
    auto raw = ini::FindRawValue(files.at(file), section, key);
    return raw ? std::string(ini::CleanValue(*raw)) : "";
}

// Another planner (or the weight settings of another) saves a key of its own
// into both files just before any one of our save's calls: it waits while we
// hold a file's lock, and neither loses a key.
TEST(SaveSimulation, AnotherWriterBetweenAnyTwoCallsLosesNoKeyAndNeitherDoWe) {
    const Files withSettings = {{kAircraft, kOldAircraft}, {kSettings, kOldSettings}};
    const Files withoutSettings = {{kAircraft, kOldAircraft}};
    auto writer = [] {
        ProfileFile(".\\" + kSettings).WriteString("other", "note", "theirs");
        ProfileFile(".\\" + kAircraft).WriteString("other", "note", "theirs");
    };
    for (const Scene& setup : kSetups) {
        for (const Files* start : {&withSettings, &withoutSettings}) {
            // Where no file may be added, no writer can make Lastora.cfg.
            if (start == &withoutSettings && !setup.takesNewFiles) continue;
            SCOPED_TRACE(std::string(setup.name) + (start == &withSettings ? "" : ", no Lastora.cfg yet"));
            const Reference reference = Undisturbed(setup, SaveKind::Plan, *start);
            Failures failures;
            for (int call = reference.savingFrom + 1; call <= reference.calls; ++call) {
                SimulatedSystem system = MakeSystem(setup, *start);
                system.Between(call, writer);
                Outcome run = RunProcedure(system, SaveKind::Plan);
                {
                    atomic_file::sys::Use(&system);
                    system.RunWaitingWriters();
                    atomic_file::sys::Use(nullptr);
                }
                const Files after = system.Seen();
                const std::string where = "the other writer before call " + std::to_string(call);
                if (!run.boxes.empty()) failures.Add(where, "our save failed: " + run.boxes.front(), after);
                for (const std::string& file : {kAircraft, kSettings}) {
                    if (ValueIn(after, file, "other", "note") != "theirs") {
                        failures.Add(where, "their key in " + file + " is lost", after);
                    }
                }
                if (ValueIn(after, kSettings, "settings", "Cargo_Weight") != "5" ||
                    ValueIn(after, kAircraft, "WEIGHT_AND_BALANCE", "station_load.0") !=
                        "5,0.000000,0.000000,0.000000") {
                    failures.Add(where, "our plan is lost", after);
                }
            }
            EXPECT_EQ(failures.count, 0) << failures.first;
        }
    }
}

// A leftover temporary file that cannot be removed (another program still
// holds it) takes a name the next save would choose: the save takes another.
TEST(SaveSimulation, ATemporaryNameThatIsTakenIsNotUsedAgain) {
    SimulatedSystem probe(Rules::Windows, {});
    const std::string leftover = kAircraft + ".lastora-" + probe.NextTag() + ".tmp";
    SimulatedSystem system(Rules::Windows, {{kAircraft, kOldAircraft}, {leftover, "half"}});
    system.held.insert(leftover);
    atomic_file::sys::Use(&system);
    std::string error;
    try {
        ProfileFile(".\\" + kAircraft).WriteString("FUEL", "LEFTMAIN", "1");
    } catch (const std::exception& e) {
        error = e.what();
    }
    atomic_file::sys::Use(nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ValueIn(system.Seen(), kAircraft, "FUEL", "LEFTMAIN"), "1");
    ASSERT_GE(system.created.size(), 2u);
    EXPECT_EQ(system.created.front(), leftover);
    EXPECT_NE(system.created.back(), leftover);
}

}  // namespace
