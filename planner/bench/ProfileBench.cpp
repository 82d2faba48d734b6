// Times the planner's INI traffic: the seven reads of ReadPlan and the seven
// writes of SavePlan, through ProfileFile and, where they exist, through the
// Windows profile functions, on a copy of a large aircraft file.
//
//   profile_bench <aircraft.cfg to copy> [read plans] [save plans]

#include "PlanFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 5;
constexpr const char* kSettingsText =
    "[tool_settings]\r\nstart_screen_delay=3000\r\n\r\n[settings]\r\nCargo_Weight=0\r\nFuel_Weight=18250\r\n";

struct Timing {
    double readPlanMicros = 0;
    double savePlanMicros = 0;
};

// The best of several rounds, per call: the least disturbed by the rest of the machine.
double BestMicrosPerCall(int calls, const std::function<void(int)>& call) {
    int perRound = std::max(1, calls / kRounds);
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < perRound; ++i) call(round * perRound + i);
        double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / perRound;
        if (round == 0 || micros < best) best = micros;
    }
    return best;
}

void ResetFiles(const fs::path& aircraftSource) {
    fs::copy_file(aircraftSource, "Aircraft.cfg", fs::copy_options::overwrite_existing);
    // The source may be read-only, and a write-protected file is never written.
    fs::permissions("Aircraft.cfg", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream("Lastora.cfg", std::ios::binary | std::ios::trunc) << kSettingsText;
}

bool Measure(PlanFiles& plan, const fs::path& aircraftSource, int readPlans, int savePlans, Timing& timing) {
    ResetFiles(aircraftSource);
    PlanValues sink;
    plan.Read();  // warm caches, as the program's own start-up would
    timing.readPlanMicros = BestMicrosPerCall(readPlans, [&](int) { sink = plan.Read(); });
    if (sink.splashDelay != 3000 || sink.fuelWeight != 18250) {
        std::fprintf(stderr, "%s read wrong values\n", plan.Name());
        return false;
    }

    int lastCall = 0;
    timing.savePlanMicros = BestMicrosPerCall(savePlans, [&](int call) {
        plan.Save(call, 20000 + call);
        lastCall = call;
    });
    PlanValues saved = MakeProfileFilePlan()->Read();
    if (saved.cargoWeight != lastCall || saved.fuelWeight != 20000 + lastCall) {
        std::fprintf(stderr, "%s saved values that do not read back\n", plan.Name());
        return false;
    }
    return true;
}

void Print(const char* name, const Timing& t) {
    std::printf("%-26s ReadPlan %9.1f us (%8.2f us per read)   SavePlan %9.1f us (%8.1f us per write)\n", name,
                t.readPlanMicros, t.readPlanMicros / PlanFiles::kReadsPerPlan, t.savePlanMicros,
                t.savePlanMicros / PlanFiles::kWritesPerPlan);
}

void PrintRatio(const char* what, double ours, double theirs, double target) {
    double ratio = ours / theirs;
    std::printf("%s: ProfileFile takes %.3f of the Windows functions' time (target at most %.2f): %s\n", what, ratio,
                target, ratio <= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <aircraft.cfg to copy> [read plans] [save plans]\n", argv[0]);
        return 2;
    }
    fs::path aircraftSource = fs::absolute(argv[1]);
    int readPlans = argc > 2 ? std::atoi(argv[2]) : 2000;
    int savePlans = argc > 3 ? std::atoi(argv[3]) : 200;

    fs::path home = fs::current_path();
    fs::path folder = fs::temp_directory_path() /
                      ("profile-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directory(folder);
    fs::current_path(folder);
    std::printf("%s (%llu bytes) as Aircraft.cfg in %s; %d read plans, %d save plans\n",
                aircraftSource.filename().string().c_str(), static_cast<unsigned long long>(fs::file_size(aircraftSource)),
                folder.string().c_str(), readPlans, savePlans);

    bool ok = true;
    Timing ours;
    Timing theirs;
    ok = Measure(*MakeProfileFilePlan(), aircraftSource, readPlans, savePlans, ours) && ok;
    Print("ProfileFile", ours);
    std::unique_ptr<PlanFiles> windows = MakeWindowsProfilePlan();
    if (windows) {
        ok = Measure(*windows, aircraftSource, readPlans, savePlans, theirs) && ok;
        Print(windows->Name(), theirs);
        PrintRatio("Reads ", ours.readPlanMicros, theirs.readPlanMicros, 0.10);
        PrintRatio("Writes", ours.savePlanMicros, theirs.savePlanMicros, 1.00);
    }

    fs::current_path(home);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ok ? 0 : 1;
}
