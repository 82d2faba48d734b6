// The planner's two saves (the main window's and the weight settings' OK)
// run against a simulated system with POSIX's and Windows' rules, ended after
// every one of their system calls, killed or by a power cut, with every call
// refused in turn (and then a power cut), on a disk that fills up at every
// byte, and with another writer coming between any two calls. Whatever
// happens, after the next start each file holds exactly the old contents or
// exactly the new ones (a file written in place may be torn until then: its
// rollback journal puts the old contents back), also where the next start
// itself is cut short by a power cut; a finished save is on the disk, a
// failed one says why, no writer's key is lost, and the next save goes
// through, leaves no NUL and cleans up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cctype>
#include <set>
#include <sstream>

#include "../SaveRun.h"
#include "SimulatedSystem.h"
#include "core/IniText.h"
#include "core/ProfileFile.h"

namespace {

using Error = safe_write::sys::Error;
using Rules = SimulatedSystem::Rules;

const std::string kAircraft = "Aircraft.cfg";
const std::string kSettings = "Lastora.cfg";
const std::string kCopy = kAircraft + ProfileFile::kOriginalCopySuffix;

// Values longer than the ones the saves write, so that a file written in
// place shrinks.
const std::string kLongAircraft =
    "[WEIGHT_AND_BALANCE]\r\nempty_weight=45000\r\nmax_gross_weight=80000\r\nCargo_Capacity=11442\r\n"
    "Fuel_Capacity=18250\r\nstation_load.0=11111,0.000000,0.000000,0.000000\r\n\r\n[FUEL]\r\n"
    "LEFTMAIN=0.000000,-16.666667,0.000000,760,0.000000\r\nLEFTAUX=0.000000,-29.166667,0.000000,760,0.000000\r\n"
    "RIGHTMAIN=0.000000,16.666667,0.000000,760,0.000000\r\nRIGHTAUX=0.000000,29.166667,0.000000,760,0.000000\r\n"
    "; the maker's notes after the plan, long enough that the file spans two sectors of the disk: " +
    std::string(200, '.') + "\r\n";
// Values shorter than the ones the saves write, so that it grows.
const std::string kShortAircraft =
    "[WEIGHT_AND_BALANCE]\r\nempty_weight=4\r\nmax_gross_weight=8\r\nCargo_Capacity=1\r\nFuel_Capacity=1\r\n"
    "station_load.0=1,0,0,0\r\n\r\n[FUEL]\r\nLEFTMAIN=0,-1,0,7,0\r\nLEFTAUX=0,-2,0,7,0\r\n"
    "RIGHTMAIN=0,1,0,7,0\r\nRIGHTAUX=0,2,0,7,0\r\n; the maker's notes: " +
    std::string(280, '.') + "\r\n";
const std::string kOldSettings =
    "[tool_settings]\r\nstart_screen_delay=0\r\n\r\n[settings]\r\nCargo_Weight=11111\r\nFuel_Weight=18250\r\n";
const Files kShrinking = {{kAircraft, kLongAircraft}, {kSettings, kOldSettings}};
const Files kGrowing = {{kAircraft, kShortAircraft}, {kSettings, kOldSettings}};

enum class Holder { None, SharingReadWrite, SharingDeleteToo };

struct Scene {
    const char* name;
    Rules rules;
    bool takesNewFiles;
    Holder aircraftHolder;  // another program that holds Aircraft.cfg open
    bool shortWrites;
    bool reservesNoRoom = false;  // the file system secures no room ahead
    bool inPlace() const { return !takesNewFiles || aircraftHolder != Holder::None; }
};

const Scene kSetups[] = {
    {"POSIX", Rules::Posix, true, Holder::None, false},
    {"POSIX, a folder that takes no new file", Rules::Posix, false, Holder::None, false},
    {"POSIX, a folder that takes no new file, short writes", Rules::Posix, false, Holder::None, true},
    {"Windows", Rules::Windows, true, Holder::None, false},
    {"Windows, short writes", Rules::Windows, true, Holder::None, true},
    {"Windows, a folder that takes no new file", Rules::Windows, false, Holder::None, false},
    {"Windows, a folder that takes no new file, no room secured ahead", Rules::Windows, false, Holder::None, false,
     true},
    {"Windows, Aircraft.cfg held by another program", Rules::Windows, true, Holder::SharingReadWrite, false},
    {"Windows, Aircraft.cfg held by one that shares deletion", Rules::Windows, true, Holder::SharingDeleteToo, false},
};

struct Outcome {
    std::vector<std::string> boxes;  // error boxes
    int savingFrom = 0;              // the calls before the save
};

// The program started in the simulated folder, the values set, the save run
// and answered Yes; ended where the system ends it.
Outcome RunProcedure(SimulatedSystem& system, SaveKind procedure) {
    struct Using {
        explicit Using(SimulatedSystem& simulated) { safe_write::sys::Use(&simulated); }
        ~Using() {
            safe_write::sys::Use(nullptr);
            safe_write::SetTimings(safe_write::Timings());
        }
    } using_(system);
    safe_write::Timings quick;
    quick.retryDelayMs = 0;
    safe_write::SetTimings(quick);
    Outcome outcome;
    const std::vector<int32_t> values =
        procedure == SaveKind::Plan ? std::vector<int32_t>{5, 400} : std::vector<int32_t>{4500, 8000, 1144, 1825};
    try {
        outcome.boxes = RunSave(procedure, values, [&] { outcome.savingFrom = system.Calls(); });
    } catch (const ProgramEnded&) {
    }
    return outcome;
}

SimulatedSystem MakeSystem(const Scene& setup, const Disk& disk) {
    SimulatedSystem system(setup.rules, disk);
    system.takesNewFiles = setup.takesNewFiles;
    system.shortWrites = setup.shortWrites;
    system.reservesNoRoom = setup.reservesNoRoom;
    if (setup.aircraftHolder == Holder::SharingReadWrite) system.held.insert(kAircraft);
    if (setup.aircraftHolder == Holder::SharingDeleteToo) system.heldSharingDelete.insert(kAircraft);
    return system;
}

SimulatedSystem MakeSystem(const Scene& setup, const Files& files) {
    return MakeSystem(setup, Disk{files, {}});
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

// How a save was ended.
enum class Ending { Kill, PowerCut };

// The program started again on what `disk` holds (its journals settled,
// both files read); `boxes` receives what it told.
SimulatedSystem NextStart(const Scene& setup, const Disk& disk, std::vector<std::string>* boxes = nullptr) {
    SimulatedSystem system = MakeSystem(setup, disk);
    safe_write::sys::Use(&system);
    std::vector<std::string> shown = RunStart();
    safe_write::sys::Use(nullptr);
    if (boxes) *boxes = shown;
    return system;
}

// "" when the folder, after the next start, holds each file exactly old or
// exactly new, else what is wrong.
std::string Whole(const Disk& left, const Files& before, const Files& after, const Scene& setup, SaveKind procedure) {
    std::vector<std::string> boxes;
    const Files files = NextStart(setup, left, &boxes).Seen();
    if (!files.count(kAircraft)) return "Aircraft.cfg is gone";
    // Nobody else wrote: nothing to tell, and no journal taken for another's.
    if (!boxes.empty()) return "the next start told: " + boxes.front();
    const std::string& aircraft = files.at(kAircraft);
    if (aircraft != before.at(kAircraft) && aircraft != after.at(kAircraft)) {
        return "Aircraft.cfg holds part of a change after the next start";
    }
    const std::string settings = files.count(kSettings) ? files.at(kSettings) : "";
    const std::string settingsBefore = before.count(kSettings) ? before.at(kSettings) : "";
    if (settings != settingsBefore && settings != after.at(kSettings)) {
        return "Lastora.cfg holds part of a plan after the next start";
    }
    if (procedure == SaveKind::Plan && aircraft != before.at(kAircraft) && settings != after.at(kSettings)) {
        return "Aircraft.cfg changed before Lastora.cfg";
    }
    if (files.count(kCopy) && files.at(kCopy) != before.at(kAircraft)) return "the original's copy is not whole";
    return "";
}

// The same where the next start is itself cut short by a power cut, at
// its end: what it put back must be on the disk before its journal goes.
std::string WholeAfterACutStart(const Disk& left, const Files& before, const Files& after, const Scene& setup,
                                SaveKind procedure, uint32_t seed) {
    for (const Disk& cut : NextStart(setup, left).AfterPowerCut(8, seed)) {
        std::string wrong = Whole(cut, before, after, setup, procedure);
        if (!wrong.empty()) return wrong + " (the start before it cut short by a power cut)";
    }
    return "";
}

// The next start and save in the folder that `files` are: it goes through,
// leaves the new plan, no NUL, and nothing of ours but the files and the copy.
std::string NextSaveCleansUp(const Disk& files, const Files& after, const Scene& setup, SaveKind procedure) {
    SimulatedSystem system = MakeSystem(setup, files);
    Outcome run = RunProcedure(system, procedure);
    if (!run.boxes.empty()) return "the next save failed: " + run.boxes.front();
    Files now = system.Seen();
    for (const auto& entry : now) {
        if (entry.first != kAircraft && entry.first != kSettings && entry.first != kCopy) {
            return "left behind: " + entry.first;
        }
        if (entry.second.find('\0') != std::string::npos) return entry.first + " holds a NUL";
    }
    if (now.at(kAircraft) != after.at(kAircraft)) return "the next save did not leave the new plan";
    return "";
}

struct Failures {
    int count = 0;
    std::string first;
    void Add(const std::string& where, const std::string& what, const Files& files) {
        if (what.empty()) return;
        if (count++ == 0) first = where + ": " + what + "\n" + Described(files);
    }
    void Add(const std::string& where, const std::string& what, const Disk& disk) { Add(where, what, disk.files); }
};

const SaveKind kProcedures[] = {SaveKind::Plan, SaveKind::Weights};
const char* Name(SaveKind procedure) {
    return procedure == SaveKind::Plan ? "the main window's save" : "the weight settings' OK";
}

const Files* const kStarts[] = {&kShrinking, &kGrowing};
const char* Name(const Files* start) {
    return start == &kShrinking ? "Aircraft.cfg shrinks" : "Aircraft.cfg grows";
}

// Runs `check` for every setup, starting folder and save, with the save's
// undisturbed run.
void ForEverySave(const std::function<void(const Scene&, const Files* start, SaveKind, const Reference&)>& check) {
    for (const Scene& setup : kSetups) {
        for (const Files* start : kStarts) {
            for (SaveKind procedure : kProcedures) {
                SCOPED_TRACE(std::string(setup.name) + ", " + Name(start) + ", " + Name(procedure));
                check(setup, start, procedure, Undisturbed(setup, procedure, *start));
            }
        }
    }
}

TEST(SaveSimulation, EndedAfterEveryCallKilledOrByAPowerCutEachFileIsWholeOldOrWholeNew) {
    ForEverySave([](const Scene& setup, const Files* start, SaveKind procedure, const Reference& reference) {
        ASSERT_NE(reference.saved.at(kAircraft), start->at(kAircraft));
        ASSERT_GT(reference.calls, reference.savingFrom);
        Failures failures;
        std::set<Disk> checked;
        for (int call = reference.savingFrom; call <= reference.calls; ++call) {
            SimulatedSystem system = MakeSystem(setup, *start);
            system.EndAfter(call);
            RunProcedure(system, procedure);
            const std::string where =
                "ended after call " + std::to_string(call) + " of " + std::to_string(reference.calls);
            std::vector<std::pair<Ending, Disk>> endings = {{Ending::Kill, system.AfterKill()}};
            for (Disk& files : system.AfterPowerCut(64, static_cast<uint32_t>(call))) {
                endings.emplace_back(Ending::PowerCut, std::move(files));
            }
            for (const auto& [ending, after] : endings) {
                if (!checked.insert(after).second) continue;
                const std::string how = where + (ending == Ending::PowerCut ? " by a power cut" : " by a kill");
                failures.Add(how, Whole(after, *start, reference.saved, setup, procedure), after);
                if (ending == Ending::Kill) {
                    failures.Add(how,
                                 WholeAfterACutStart(after, *start, reference.saved, setup, procedure,
                                                     static_cast<uint32_t>(call)),
                                 after);
                }
                if (after.files.count(kAircraft)) {
                    failures.Add(how, NextSaveCleansUp(after, reference.saved, setup, procedure), after);
                }
            }
        }
        // A save that has returned is on the disk, whatever else the
        // power cut takes.
        SimulatedSystem finished = MakeSystem(setup, *start);
        RunProcedure(finished, procedure);
        for (const Disk& after : finished.AfterPowerCut()) {
            const bool kept = after.files.count(kSettings) &&
                              after.files.at(kAircraft) == reference.saved.at(kAircraft) &&
                              after.files.at(kSettings) == reference.saved.at(kSettings);
            failures.Add("a power cut after the save", kept ? "" : "the plan is lost", after);
            // And the next start harms nothing of it.
            const Files next = NextStart(setup, after).Seen();
            if (kept && (next.at(kAircraft) != reference.saved.at(kAircraft) ||
                         next.at(kSettings) != reference.saved.at(kSettings))) {
                failures.Add("a power cut after the save, then the next start", "the plan is undone", next);
            }
        }
        EXPECT_EQ(failures.count, 0) << failures.first;
    });
}

// Refused, and then the power cut: what a failed save left, and what it put
// back at once, must be on the disk as well.
TEST(SaveSimulation, EveryCallRefusedInTurnTheSaveFailsVisiblyOrSavesAllAndLeavesEachFileWhole) {
    static const Error errors[] = {Error::Missing,  Error::Exists,   Error::InUse,       Error::Refused, Error::TooLong,
                                   Error::NotAFile, Error::DiskFull, Error::Unsupported, Error::Other};
    ForEverySave([](const Scene& setup, const Files* start, SaveKind procedure, const Reference& reference) {
        Failures failures;
        for (int call = reference.savingFrom + 1; call <= reference.calls; ++call) {
            for (Error fault : errors) {
                SimulatedSystem system = MakeSystem(setup, *start);
                system.Refuse(call, fault);
                Outcome run = RunProcedure(system, procedure);
                const Disk after = system.State();
                const std::string where =
                    "call " + std::to_string(call) + " refused with fault " + std::to_string(static_cast<int>(fault));
                if (run.boxes.empty() && after.files.at(kAircraft) != reference.saved.at(kAircraft)) {
                    failures.Add(where, "no error shown, but the plan is not saved", after);
                }
                if (system.writesAfterRename != 0) {
                    failures.Add(where, "a file put in place by a rename was written again in place", after);
                }
                failures.Add(where, Whole(after, *start, reference.saved, setup, procedure), after);
                failures.Add(where, NextSaveCleansUp(after, reference.saved, setup, procedure), after);
                if (setup.inPlace()) {
                    for (const Disk& cut : system.AfterPowerCut(4, static_cast<uint32_t>(call))) {
                        failures.Add(where + ", then a power cut",
                                     Whole(cut, *start, reference.saved, setup, procedure), cut);
                    }
                }
            }
        }
        EXPECT_EQ(failures.count, 0) << failures.first;
    });
}

// The disk fills up at every byte the save writes: the save goes through, or
// fails saying that the disk is full and leaves Aircraft.cfg byte for byte as
// it was, at once, written in place or not.
TEST(SaveSimulation, ADiskThatFillsUpAtAnyByteLeavesEachFileWholeAndSaysSo) {
    ForEverySave([](const Scene& setup, const Files* start, SaveKind procedure, const Reference& reference) {
        Failures failures;
        bool someFull = false;
        for (uint64_t free = 0;; ++free) {
            SimulatedSystem system = MakeSystem(setup, *start);
            system.freeBytes = free;
            Outcome run = RunProcedure(system, procedure);
            const Disk disk = system.State();
            const Files& after = disk.files;
            const std::string where = std::to_string(free) + " bytes free";
            failures.Add(where, Whole(disk, *start, reference.saved, setup, procedure), after);
            if (run.boxes.empty()) {
                if (WithoutCopy(after) != WithoutCopy(reference.saved)) {
                    failures.Add(where, "no error shown, but the plan is not saved", after);
                }
                break;
            }
            someFull = true;
            if (run.boxes.front().find("The disk is full: the save needs ") == std::string::npos ||
                run.boxes.front().find("needs at least 0 KB") != std::string::npos) {
                failures.Add(where, "the box does not say the disk is full and by how much: " + run.boxes.front(),
                             after);
            }
            if (after.at(kAircraft) != start->at(kAircraft) && after.at(kAircraft) != reference.saved.at(kAircraft)) {
                failures.Add(where, "Aircraft.cfg is not as it was", after);
            }
        }
        // Even a file written in place needs room: for its journal.
        EXPECT_TRUE(someFull);
        EXPECT_EQ(failures.count, 0) << failures.first;
    });
}

// The key's value in the file of that name in any case, as Windows finds it.
std::string ValueIn(const Files& files, const std::string& file, const std::string& section, const std::string& key) {
    auto same = [&](const auto& entry) {
        return std::equal(entry.first.begin(), entry.first.end(), file.begin(), file.end(),
                          [](char a, char b) { return std::toupper(a) == std::toupper(b); });
    };
    auto found = std::find_if(files.begin(), files.end(), same);
    if (found == files.end()) return "";
    auto raw = ini::FindRawValue(found->second, section, key);
    return raw ? std::string(ini::CleanValue(*raw)) : "";
}

// Another planner (or the weight settings of another) saves a key of its own
// into both files just before any one of our save's calls: it waits while we
// hold a file's lock, and neither loses a key.
TEST(SaveSimulation, AnotherWriterBetweenAnyTwoCallsLosesNoKeyAndNeitherDoWe) {
    const Files withSettings = {{kAircraft, kLongAircraft}, {kSettings, kOldSettings}};
    const Files withoutSettings = {{kAircraft, kLongAircraft}};
    for (const Scene& setup : kSetups) {
        // Windows knows a file by any case of its name and by the folder's
        // short name: the other writer names them so.
        const bool windows = setup.rules == Rules::Windows;
        const std::string shortFolder = SimulatedSystem(setup.rules, Files{}).ShortFolder();
        auto writer = [&] {
            ProfileFile(windows ? shortFolder + "\\LASTORA.CFG" : ".\\" + kSettings)
                .WriteString("other", "note", "theirs");
            ProfileFile(windows ? ".\\AIRCRAFT.CFG" : ".\\" + kAircraft).WriteString("other", "note", "theirs");
        };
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
                    safe_write::sys::Use(&system);
                    system.RunWaitingWriters();
                    safe_write::sys::Use(nullptr);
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

// NULs at the end of Aircraft.cfg, as an older planner's interrupted write
// left them, are gone after the next save, written in place or not.
TEST(SaveSimulation, NulsThatAnInterruptedWriteLeftAreNotCarriedOn) {
    for (const Scene& setup : kSetups) {
        SCOPED_TRACE(setup.name);
        const Files padded = {{kAircraft, kShortAircraft + std::string(137, '\0')}, {kSettings, kOldSettings}};
        SimulatedSystem system = MakeSystem(setup, padded);
        Outcome run = RunProcedure(system, SaveKind::Plan);
        ASSERT_TRUE(run.boxes.empty()) << run.boxes.front();
        EXPECT_EQ(system.Seen().at(kAircraft), Undisturbed(setup, SaveKind::Plan, kGrowing).saved.at(kAircraft))
            << "the file as a save leaves it without the NULs";
    }
}

// The journals in the journal folder: those of unfinished saves, and those
// set aside.
std::vector<std::string> Journals(const Files& files, bool setAside) {
    std::vector<std::string> names;
    for (const auto& entry : files) {
        if (entry.first.compare(0, kJournal.size(), kJournal) != 0) continue;
        if ((entry.first.find(".set-aside-") != std::string::npos) == setAside) names.push_back(entry.first);
    }
    return names;
}

// What happens between a save cut short in the middle of its write in place
// and the next start, and what the next start must then do.
enum class Expected {
    OldOrNew,      // each file whole, old or new, and nothing told
    TheirsKept,    // the other program's Aircraft.cfg left as it is, its journal set aside and the pilot told
    JournalWaits,  // the journal stays, the pilot is told, and no save goes over the file
};
struct Meanwhile {
    const char* what;
    std::function<void(Disk&)> change;              // on the disk, before the next start
    std::function<void(SimulatedSystem&)> atStart;  // how the next start's system behaves
    Expected expected;
};

const std::string kTheirs = "[theirs]\r\nnote=1\r\n";

const Meanwhile kMeanwhile[] = {
    {"nothing", nullptr, nullptr, Expected::OldOrNew},
    {"another program changes a line in place", [](Disk& disk) { disk.files.at(kAircraft).replace(0, 1, ";"); },
     nullptr, Expected::TheirsKept},
    {"another program appends a section in place", [](Disk& disk) { disk.files.at(kAircraft) += kTheirs; }, nullptr,
     Expected::TheirsKept},
    {"another program replaces the file",
     [](Disk& disk) {
         disk.files.at(kAircraft) = kShortAircraft + kTheirs;
         disk.ids.erase(kAircraft);
     },
     nullptr, Expected::TheirsKept},
    {"another program replaces the file with a copy of it", [](Disk& disk) { disk.ids.erase(kAircraft); }, nullptr,
     Expected::TheirsKept},
    {"another program deletes the file", [](Disk& disk) { disk.files.erase(kAircraft); }, nullptr,
     Expected::TheirsKept},
    {"the file is replaced, and Lastora.cfg gets its id",
     [](Disk& disk) {
         disk.files.at(kAircraft) = kShortAircraft + kTheirs;
         disk.ids.at(kSettings) = disk.ids.at(kAircraft);
         disk.ids.erase(kAircraft);
     },
     nullptr, Expected::TheirsKept},
    {"the folder's listing gives the size from before the save", nullptr,
     [](SimulatedSystem& system) { system.listedSizes[kAircraft] = system.Seen().at(kAircraft).size() / 2; },
     Expected::OldOrNew},
    {"the journal cannot be read", nullptr,
     [](SimulatedSystem& system) {
         for (const std::string& name : Journals(system.Seen(), false)) system.unreadable.insert(name);
     },
     Expected::JournalWaits},
};

bool Says(const std::vector<std::string>& boxes, const std::string& text) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const std::string& box) { return box.find(text) != std::string::npos; });
}

// "" where the next start did what `expected` asks, else what is wrong.
std::string NextStartAfter(const Meanwhile& meanwhile, const Scene& setup, const Disk& left, const Files& before,
                           const Files& after) {
    auto atStart = [&](SimulatedSystem& system) {
        if (meanwhile.atStart) meanwhile.atStart(system);
    };
    SimulatedSystem system = MakeSystem(setup, left);
    atStart(system);
    safe_write::sys::Use(&system);
    const std::vector<std::string> boxes = RunStart();
    safe_write::sys::Use(nullptr);
    const Files files = system.Seen();
    const std::string aircraft = files.count(kAircraft) ? files.at(kAircraft) : "(none)";
    const std::string leftAircraft = left.files.count(kAircraft) ? left.files.at(kAircraft) : "(none)";
    switch (meanwhile.expected) {
        case Expected::OldOrNew:
            if (aircraft != before.at(kAircraft) && aircraft != after.at(kAircraft)) return "Aircraft.cfg is torn";
            if (!boxes.empty()) return "the start told: " + boxes.front();
            if (!Journals(files, false).empty()) return "a journal is left";
            return "";
        case Expected::TheirsKept: {
            if (aircraft != leftAircraft) return "the other program's Aircraft.cfg was not kept";
            if (files.at(kSettings) != left.files.at(kSettings)) return "Lastora.cfg was changed";
            if (!Says(boxes, "Another program changed, replaced or removed " + system.Folder())) {
                return "the pilot was not told: " + (boxes.empty() ? std::string("no box") : boxes.front());
            }
            const std::vector<std::string> aside = Journals(files, true);
            if (aside.size() != 1 || !Journals(files, false).empty()) return "the journal was not set aside";
            if (files.at(aside.front()).find(before.at(kAircraft)) == std::string::npos) {
                return "the set-aside journal lacks the earlier text";
            }
            return "";
        }
        case Expected::JournalWaits: {
            if (Journals(files, false) != Journals(left.files, false)) return "the journal is gone";
            if (!Says(boxes, "the planner cannot put the file back")) return "the pilot was not told";
            if (aircraft != leftAircraft) return "Aircraft.cfg was changed";
            // A save now is refused, and changes neither file.
            Outcome run = RunProcedure(system, SaveKind::Plan);
            if (run.boxes.empty()) return "a save went over the file";
            if (system.Seen() != files) return "the refused save changed a file";
            // Once the journal can be read, the next start puts the file back.
            return NextStartAfter(kMeanwhile[0], setup, system.State(), before, after);
        }
    }
    return "";
}

// Killed after its write in place began (its journal whole on the disk),
// whatever happens before the next start, that start puts back only what
// the save itself wrote: another program's change stays, and the pilot is
// told where the earlier text is kept.
TEST(SaveSimulation, TheNextStartPutsBackOnlyWhatTheCutSaveItselfWrote) {
    for (const Scene& setup : kSetups) {
        if (!setup.inPlace()) continue;
        for (const Files* start : kStarts) {
            SCOPED_TRACE(std::string(setup.name) + ", " + Name(start));
            const Reference reference = Undisturbed(setup, SaveKind::Plan, *start);
            Failures failures;
            int cut = 0;
            for (int call = reference.savingFrom; call <= reference.calls; ++call) {
                SimulatedSystem system = MakeSystem(setup, *start);
                system.EndAfter(call);
                RunProcedure(system, SaveKind::Plan);
                const Disk left = system.AfterKill();
                const std::vector<std::string> journals = Journals(left.files, false);
                if (left.files.at(kAircraft) == start->at(kAircraft) || journals.empty() ||
                    left.files.at(journals.front()).empty()) {
                    continue;
                }
                ++cut;
                for (const Meanwhile& meanwhile : kMeanwhile) {
                    Disk changed = left;
                    if (meanwhile.change) meanwhile.change(changed);
                    const std::string where = "killed after call " + std::to_string(call) + ", " + meanwhile.what;
                    failures.Add(where, NextStartAfter(meanwhile, setup, changed, *start, reference.saved), changed);
                }
            }
            EXPECT_GT(cut, 0) << "no kill left a write in place cut short";
            EXPECT_EQ(failures.count, 0) << failures.first;
        }
    }
}

// The journal folder is made by the first write in place that needs it, and
// a save ended at any call then leaves each file whole after the next start.
TEST(SaveSimulation, AJournalFolderNotMadeYetIsMadeOnTheDiskBeforeItIsUsed) {
    for (const Scene& setup : kSetups) {
        if (!setup.inPlace()) continue;
        SCOPED_TRACE(setup.name);
        const Reference reference = Undisturbed(setup, SaveKind::Plan, kGrowing);
        Failures failures;
        for (int call = reference.savingFrom; call <= reference.calls; ++call) {
            SimulatedSystem system = MakeSystem(setup, kGrowing);
            system.journalFolderExists = false;
            system.EndAfter(call);
            RunProcedure(system, SaveKind::Plan);
            for (const Disk& cut : system.AfterPowerCut(16, static_cast<uint32_t>(call))) {
                failures.Add("ended after call " + std::to_string(call) + " by a power cut",
                             Whole(cut, kGrowing, reference.saved, setup, SaveKind::Plan), cut);
            }
        }
        EXPECT_EQ(failures.count, 0) << failures.first;
    }
}

// Where the journal of a write in place cannot be kept, the save fails
// before the file changes, and its box names the place: the journal
// folder's own disk when that one is full, the folder when it cannot be made.
TEST(SaveSimulation, AJournalThatCannotBeKeptNamesWhere) {
    const Scene& setup = kSetups[7];  // Windows, Aircraft.cfg held by another program
    ASSERT_TRUE(setup.inPlace());
    SimulatedSystem probe = MakeSystem(setup, kShrinking);
    const std::string journalFolder = probe.JournalFolder();
    struct Case {
        const char* what;
        std::function<void(SimulatedSystem&)> prepare;
        std::string said;
    };
    const Case cases[] = {
        {"the journal folder's disk is full",
         [](SimulatedSystem& system) {
             system.journalDisk = 2;
             system.journalDiskFree = 10;
         },
         "The disk that holds " + journalFolder + " is full: the save needs at least "},
        {"the journal folder may not be made",
         [](SimulatedSystem& system) {
             system.journalFolderExists = false;
             system.journalFolderRefused = true;
         },
         "could not make the folder that keeps the journal of such a write, " + journalFolder +
             ": check that you may write there, and save again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedSystem system = MakeSystem(setup, kShrinking);
        c.prepare(system);
        Outcome run = RunProcedure(system, SaveKind::Weights);
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_NE(run.boxes.front().find(c.said), std::string::npos) << run.boxes.front();
        EXPECT_EQ(system.Seen().at(kAircraft), kShrinking.at(kAircraft));
    }
}

// A leftover temporary file that cannot be removed (another program still
// holds it) takes a name the next save would choose: the save takes another.
TEST(SaveSimulation, ATemporaryNameThatIsTakenIsNotUsedAgain) {
    SimulatedSystem probe(Rules::Windows, Files{});
    const std::string leftover = kAircraft + ".lastora-" + probe.NextTag() + ".tmp";
    SimulatedSystem system(Rules::Windows, {{kAircraft, kLongAircraft}, {leftover, "half"}});
    system.held.insert(leftover);
    safe_write::sys::Use(&system);
    std::string error;
    try {
        ProfileFile(".\\" + kAircraft).WriteString("FUEL", "LEFTMAIN", "1");
    } catch (const std::exception& e) {
        error = e.what();
    }
    safe_write::sys::Use(nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ValueIn(system.Seen(), kAircraft, "FUEL", "LEFTMAIN"), "1");
    ASSERT_GE(system.created.size(), 2u);
    EXPECT_EQ(system.created.front(), leftover);
    EXPECT_NE(system.created.back(), leftover);
}

// A file read once is read again only when its stamp shows a change. Another
// program's change that keeps the size must still be seen: one in the same
// tick of FAT's two-second write times as the read (the stamp is not trusted
// until that tick has passed), and a replacement by a copy that kept the
// original's size and write time (the file's identity tells them apart).
TEST(SaveSimulation, AReadFileIsReadAgainWhenAnotherChangeCouldHideBehindItsStamp) {
    const std::string before = "[FUEL]\r\nLEFTMAIN=1\r\n";
    const std::string after = "[FUEL]\r\nLEFTMAIN=2\r\n";
    struct Case {
        const char* what;
        std::function<void(SimulatedSystem&)> change;
    };
    const Case cases[] = {
        {"written in place within the tick of the read",
         [&](SimulatedSystem& system) { system.WriteInPlace(kAircraft, after); }},
        {"replaced by a copy with the same write time, long after the read",
         [&](SimulatedSystem& system) {
             const int64_t written = system.WriteTimeOf(kAircraft);
             ProfileFile(".\\copy.cfg").WriteString("FUEL", "LEFTMAIN", "2");
             system.SetWriteTime("copy.cfg", written);
             system.Rename(system.Folder() + "\\copy.cfg", system.Folder() + "\\" + kAircraft, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedSystem system(Rules::Windows, {{kAircraft, before}, {"copy.cfg", before}});
        const bool replaced = &c != &cases[0];
        if (replaced) system.Later(10 * SimulatedSystem::kWindowsTimeStep);
        safe_write::sys::Use(&system);
        ProfileFile aircraft(".\\" + kAircraft);
        EXPECT_EQ(aircraft.ReadString("FUEL", "LEFTMAIN"), "1");
        c.change(system);
        ASSERT_EQ(system.Seen().at(kAircraft).size(), before.size());
        EXPECT_EQ(aircraft.ReadString("FUEL", "LEFTMAIN"), "2");
        safe_write::sys::Use(nullptr);
    }
}

}  // namespace
