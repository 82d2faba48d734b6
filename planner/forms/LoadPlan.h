#pragma once
#include <cstdint>

// What files without the keys read as: the Orvanta's own figures.
constexpr int32_t kDefaultCargoWeight = 0;
constexpr int32_t kDefaultCargoCapacity = 11442;
constexpr int32_t kDefaultFuelCapacity = 18250;  // and the fuel weight: full tanks
constexpr int32_t kDefaultMaxGrossWeight = 73014;
constexpr int32_t kDefaultEmptyWeight = 43308;
constexpr int32_t kDefaultSplashDelayMs = 3000;

// The values the planner's windows share. Empty weight, takeoff weight and the
// splash delay live in controls of the other windows.
struct TLoadPlan {
    int32_t CargoCapacity = kDefaultCargoCapacity;
    int32_t FuelCapacity = kDefaultFuelCapacity;
    int32_t CargoWeight = kDefaultCargoWeight;
    int32_t FuelWeight = kDefaultFuelCapacity;
    bool Modified = false;
};
extern TLoadPlan LoadPlan;

extern const char* const AircraftFile;  // ".\Aircraft.cfg"
extern const char* const SettingsFile;  // ".\Lastora.cfg"

// Reads both files into the load plan and the weight dialog's two weights.
void ReadPlan();
// Pushes the load plan into the main window and the weight dialog; the order
// of its steps matters, as each setting runs the control's change handling.
void ApplyPlan();
// Asks, then writes the chosen weights into both files.
void SavePlan();
