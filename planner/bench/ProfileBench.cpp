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
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 5;
constexpr const char* kSettingsText =
    "[tool_settings]\r\nstart_screen_delay=3000\r\n\r\n[settings]\r\nCargo_Weight=0\r\nFuel_Weight=18250\r\n";

struct Contender {
    std::unique_ptr<PlanFiles> plan;
    double readPlanMicros = 0;
    double savePlanMicros = 0;
};

void ResetFiles(const fs::path& aircraftSource) {
    fs::copy_file(aircraftSource, "Aircraft.cfg", fs::copy_options::overwrite_existing);
    // The source may be read-only, and a write-protected file is never written.
    fs::permissions("Aircraft.cfg", fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream("Lastora.cfg", std::ios::binary | std::ios::trunc) << kSettingsText;
}

// Each contender's best round, per call. The contenders take turns round by
// round, so that a busy moment of the machine hits them alike.
void TimeInTurns(std::vector<Contender>& contenders, int calls, double Contender::*result,
                 const std::function<void(Contender&, int)>& call) {
    int perRound = std::max(1, calls / kRounds);
    for (int round = 0; round < kRounds; ++round) {
        for (Contender& c : contenders) {
            Clock::time_point start = Clock::now();
            for (int i = 0; i < perRound; ++i) call(c, round * perRound + i);
            double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / perRound;
            if (round == 0 || micros < c.*result) c.*result = micros;
        }
    }
}

bool ReadsBack(PlanFiles& plan, int32_t cargoWeight, int32_t fuelWeight) {
    plan.Save(cargoWeight, fuelWeight);
    PlanValues v = MakeProfileFilePlan()->Read();
    return v.cargoWeight == cargoWeight && v.fuelWeight == fuelWeight;
}

bool Measure(std::vector<Contender>& contenders, int readPlans, int savePlans) {
    bool ok = true;
    for (Contender& c : contenders) c.plan->Read();  // warm caches, as the program's own start-up would
    TimeInTurns(contenders, readPlans, &Contender::readPlanMicros, [&](Contender& c, int) {
        PlanValues v = c.plan->Read();
        if (v.splashDelay != 3000 || v.fuelWeight != 18250 || v.cargoCapacity != 11442) ok = false;
    });
    TimeInTurns(contenders, savePlans, &Contender::savePlanMicros,
                [&](Contender& c, int call) { c.plan->Save(call, 20000 + call); });
    for (Contender& c : contenders) {
        if (!ReadsBack(*c.plan, 1234, 5678)) {
            std::fprintf(stderr, "%s: saved values do not read back\n", c.plan->Name());
            ok = false;
        }
    }
    if (!ok) std::fprintf(stderr, "wrong values read\n");
    return ok;
}

void Print(const Contender& c) {
    std::printf("%-26s ReadPlan %9.1f us (%8.2f us per read)   SavePlan %9.1f us (%8.1f us per write)\n",
                c.plan->Name(), c.readPlanMicros, c.readPlanMicros / PlanFiles::kReadsPerPlan, c.savePlanMicros,
                c.savePlanMicros / PlanFiles::kWritesPerPlan);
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
    fs::path folder =
        fs::temp_directory_path() / ("profile-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directory(folder);
    fs::current_path(folder);
    std::printf("%s (%llu bytes) as Aircraft.cfg in %s; %d read plans, %d save plans\n",
                aircraftSource.filename().string().c_str(),
                static_cast<unsigned long long>(fs::file_size(aircraftSource)), folder.string().c_str(), readPlans,
                savePlans);

    std::vector<Contender> contenders;
    contenders.push_back({MakeProfileFilePlan()});
    if (std::unique_ptr<PlanFiles> windows = MakeWindowsProfilePlan()) contenders.push_back({std::move(windows)});
    ResetFiles(aircraftSource);
    bool ok = Measure(contenders, readPlans, savePlans);
    for (const Contender& c : contenders) Print(c);
    if (contenders.size() == 2) {
        PrintRatio("Reads ", contenders[0].readPlanMicros, contenders[1].readPlanMicros, 0.10);
        // Our save flushes each file to disk before it replaces it, which the
        // Windows functions do not; with one change per file instead of their
        // seven writes it still takes no longer than they do.
        PrintRatio("Writes", contenders[0].savePlanMicros, contenders[1].savePlanMicros, 1.00);
    }

    fs::current_path(home);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ok ? 0 : 1;
}
