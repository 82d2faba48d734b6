#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The planner's file traffic, done through one INI implementation so that
// implementations can be timed against each other: the reads of ReadPlan and
// the writes of SavePlan, on ".\Aircraft.cfg" and ".\Lastora.cfg" in the
// current folder.
struct PlanValues {
    int32_t splashDelay = 0;
    int32_t cargoWeight = 0;
    int32_t fuelWeight = 0;
    int32_t cargoCapacity = 0;
    int32_t fuelCapacity = 0;
    int32_t maxTakeoffWeight = 0;
    int32_t emptyWeight = 0;
};

class PlanFiles {
public:
    static constexpr int kReadsPerPlan = 7;
    static constexpr int kWritesPerPlan = 7;

    virtual ~PlanFiles() = default;
    virtual const char* Name() const = 0;
    // Opens both files, reads the seven values, closes both.
    virtual PlanValues Read() = 0;
    // Opens both files, writes the two weights and the five aircraft keys, closes both.
    virtual void Save(int32_t cargoWeight, int32_t fuelWeight) = 0;
};

std::unique_ptr<PlanFiles> MakeProfileFilePlan();
// The Windows private profile functions; null where they do not exist.
std::unique_ptr<PlanFiles> MakeWindowsProfilePlan();

// The aircraft keys' texts, shared so that every implementation writes the same bytes.
inline std::string StationLoadText(int32_t cargoWeight) {
    return std::to_string(cargoWeight) + ",0.000000,0.000000,0.000000";
}
inline std::string TankText(const char* positionPrefix, int32_t fuelWeight) {
    return positionPrefix + std::to_string(fuelWeight / 6 / 4) + ",0.000000";
}
struct Tank {
    const char* key;
    const char* positionPrefix;
};
inline constexpr Tank kTanks[] = {
    {"LEFTMAIN", "0.000000,-16.666667,0.000000,"},
    {"LEFTAUX", "0.000000,-29.166667,0.000000,"},
    {"RIGHTMAIN", "0.000000,16.666667,0.000000,"},
    {"RIGHTAUX", "0.000000,29.166667,0.000000,"},
};
