/*
 * Does the benchmark's plan traffic through ProfileFile: a read asks for seven integers from two
 * files, and a save gives each file its changes in a single Write. The object keeps no state,
 * since both operations construct their ProfileFile objects anew. The paths are relative, so the
 * current folder must be the one holding the two files.
 */
#include "PlanFiles.h"

#include "core/ProfileFile.h"

#include <string>
#include <vector>

namespace {

class ProfileFilePlan : public PlanFiles {
public:
    const char* Name() const override { return "ProfileFile"; }

    PlanValues Read() override {
        ProfileFile aircraft(".\\Aircraft.cfg");
        ProfileFile settings(".\\Lastora.cfg");
        PlanValues v;
        v.splashDelay = settings.ReadInteger("tool_settings", "start_screen_delay", 3000);
        v.cargoWeight = settings.ReadInteger("settings", "Cargo_Weight", 0);
        v.fuelWeight = settings.ReadInteger("settings", "Fuel_Weight", 18250);
        v.cargoCapacity = aircraft.ReadInteger("WEIGHT_AND_BALANCE", "Cargo_Capacity", 11442);
        v.fuelCapacity = aircraft.ReadInteger("WEIGHT_AND_BALANCE", "Fuel_Capacity", 18250);
        v.maxTakeoffWeight = aircraft.ReadInteger("WEIGHT_AND_BALANCE", "max_gross_weight", 73014);
        v.emptyWeight = aircraft.ReadInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308);
        return v;
    }

    void Save(int32_t cargoWeight, int32_t fuelWeight) override {
        ProfileFile aircraft(".\\Aircraft.cfg", ProfileFile::KeepOriginal);
        ProfileFile settings(".\\Lastora.cfg");
        // As SavePlan writes: each file's keys in one change.
        settings.Write({{"settings", "Cargo_Weight", std::to_string(cargoWeight)},
                        {"settings", "Fuel_Weight", std::to_string(fuelWeight)}});
        // One station load and four tanks make five entries, which with the two weights above add
        // up to kWritesPerPlan.
        std::vector<ProfileFile::Entry> plan = {{"WEIGHT_AND_BALANCE", "station_load.0", StationLoadText(cargoWeight)}};
        // TankText divides in whole numbers: a fuel weight of 18250 gives 18250 / 6 = 3041, then
        // 3041 / 4 = 760 for each tank.
        for (const Tank& tank : kTanks) plan.push_back({"FUEL", tank.key, TankText(tank.positionPrefix, fuelWeight)});
        aircraft.Write(plan);
    }
};

}  // namespace

std::unique_ptr<PlanFiles> MakeProfileFilePlan() {
    return std::make_unique<ProfileFilePlan>();
}
