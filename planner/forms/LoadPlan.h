#pragma once
#include <cstdint>

// The values the planner's windows share. Empty weight, takeoff weight and the
// splash delay live in controls of the other windows.
struct TLoadPlan {
    int32_t CargoCapacity = 11442;
    int32_t FuelCapacity = 18250;
    int32_t CargoWeight = 0;
    int32_t FuelWeight = 18250;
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
