/*
 * Reads and saves the plan's weights through the Windows profile functions, behind the PlanFiles
 * interface. Read fetches each number as text and puts it through the number rule, with a default
 * in the code for text the rule refuses. Save writes the two weights to the settings file, then
 * the station and tank entries derived from them to the aircraft file, and flushes both at the
 * end. The class keeps no state, so each call goes back to the files.
 */
#include "PlanFiles.h"

#include "core/NumberRule.h"

#include <windows.h>

namespace {

constexpr const char* kAircraft = ".\\Aircraft.cfg";
constexpr const char* kSettings = ".\\Lastora.cfg";

// As an INI class over these functions reads an integer: the text, then the number rule.
int32_t ReadInteger(const char* file, const char* section, const char* key, int32_t fallback) {
    // A longer value is cut to 2047 characters and the closing null before it is parsed.
    char buffer[2048];
    GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file);
    return ParseInteger(buffer).value_or(fallback);
}

void WriteText(const char* file, const char* section, const char* key, const std::string& value) {
    WritePrivateProfileStringA(section, key, value.c_str(), file);
}

// Closing such a file object flushes the system's profile cache.
void Close(const char* file) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

class WindowsProfilePlan : public PlanFiles {
public:
    const char* Name() const override { return "Windows profile functions"; }

    PlanValues Read() override {
        PlanValues v;
        v.splashDelay = ReadInteger(kSettings, "tool_settings", "start_screen_delay", 3000);
        v.cargoWeight = ReadInteger(kSettings, "settings", "Cargo_Weight", 0);
        v.fuelWeight = ReadInteger(kSettings, "settings", "Fuel_Weight", 18250);
        v.cargoCapacity = ReadInteger(kAircraft, "WEIGHT_AND_BALANCE", "Cargo_Capacity", 11442);
        v.fuelCapacity = ReadInteger(kAircraft, "WEIGHT_AND_BALANCE", "Fuel_Capacity", 18250);
        v.maxTakeoffWeight = ReadInteger(kAircraft, "WEIGHT_AND_BALANCE", "max_gross_weight", 73014);
        v.emptyWeight = ReadInteger(kAircraft, "WEIGHT_AND_BALANCE", "empty_weight", 43308);
        return v;
    }

    void Save(int32_t cargoWeight, int32_t fuelWeight) override {
        WriteText(kSettings, "settings", "Cargo_Weight", std::to_string(cargoWeight));
        WriteText(kSettings, "settings", "Fuel_Weight", std::to_string(fuelWeight));
        WriteText(kAircraft, "WEIGHT_AND_BALANCE", "station_load.0", StationLoadText(cargoWeight));
        for (const Tank& tank : kTanks)
            WriteText(kAircraft, "FUEL", tank.key, TankText(tank.positionPrefix, fuelWeight));
        // Flushed only after the last write, so that one flush per file covers all its keys.
        Close(kSettings);
        Close(kAircraft);
    }
};

}  // namespace

std::unique_ptr<PlanFiles> MakeWindowsProfilePlan() {
    return std::make_unique<WindowsProfilePlan>();
}
