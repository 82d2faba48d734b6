#pragma once
#include <cstdint>
#include <string>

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

// Tells, each in an error box, what the journals of cut-short saves found
// that the pilot has not heard yet: at start, and after a save (another
// program may have changed a file since the start).
void ReportJournals();

// Why Aircraft.cfg, though there, cannot be read ("" when it can): the
// planner then shows its own figures and writes neither file.
std::string AircraftFileProblem();
// The error box's text for that: what is wrong and what the planner does.
std::string UnreadableAircraftFileText(const std::string& problem);
// Throws that error where Aircraft.cfg cannot be read, before anything is
// written: a save would put the planner's figures over a file it never read.
void RefuseToSaveOverUnreadableAircraftFile();
