#include "LoadPlan.h"

#include <string>
#include <vector>

#include "core/Dialogs.h"
#include "MainForm.h"
#include "core/PlannerError.h"
#include "core/ProfileFile.h"
#include "StartScreen.h"
#include "WeightS.h"

TLoadPlan LoadPlan;

const char* const AircraftFile = ".\\Aircraft.cfg";
const char* const SettingsFile = ".\\Lastora.cfg";

namespace {

const char* const WeightSection = "WEIGHT_AND_BALANCE";

// The fuel load goes into the tanks in gallons, evenly.
constexpr int32_t kPoundsPerGallon = 6;
constexpr int32_t kTankCount = 4;

struct TankKey {
    const char* key;
    const char* prefix;
};
const TankKey Tanks[kTankCount] = {
    {"LEFTMAIN", "0.000000,-16.666667,0.000000,"},
    {"LEFTAUX", "0.000000,-29.166667,0.000000,"},
    {"RIGHTMAIN", "0.000000,16.666667,0.000000,"},
    {"RIGHTAUX", "0.000000,29.166667,0.000000,"},
};

}  // namespace

void ReadPlan() {
    ProfileFile aircraft(AircraftFile);
    ProfileFile settings(SettingsFile);
    Form2->Timer1.SetInterval(
        static_cast<uint32_t>(settings.ReadInteger("tool_settings", "start_screen_delay", kDefaultSplashDelayMs)));
    LoadPlan.CargoWeight = settings.ReadInteger("settings", "Cargo_Weight", kDefaultCargoWeight);
    LoadPlan.FuelWeight = settings.ReadInteger("settings", "Fuel_Weight", kDefaultFuelCapacity);
    LoadPlan.CargoCapacity = aircraft.ReadInteger(WeightSection, "Cargo_Capacity", kDefaultCargoCapacity);
    LoadPlan.FuelCapacity = aircraft.ReadInteger(WeightSection, "Fuel_Capacity", kDefaultFuelCapacity);
    Form5->SpinEdit2.SetValue(aircraft.ReadInteger(WeightSection, "max_gross_weight", kDefaultMaxGrossWeight));
    Form5->SpinEdit1.SetValue(aircraft.ReadInteger(WeightSection, "empty_weight", kDefaultEmptyWeight));
}

void ApplyPlan() {
    Form1->SpinEdit1.SetMaxValue(LoadPlan.CargoCapacity);
    Form1->SpinEdit2.SetMaxValue(LoadPlan.FuelCapacity);
    Form1->Gauge1.SetMaxValue(LoadPlan.CargoCapacity);
    Form1->Gauge2.SetMaxValue(LoadPlan.FuelCapacity);
    Form1->ScrollBar1.SetMax(LoadPlan.CargoCapacity);
    Form1->ScrollBar2.SetMax(LoadPlan.FuelCapacity);
    Form5->SpinEdit5.SetValue(LoadPlan.FuelCapacity);
    Form5->SpinEdit4.SetValue(LoadPlan.CargoCapacity);
    Form1->SpinEdit1.SetValue(LoadPlan.CargoWeight);
    Form1->SpinEdit2.SetValue(LoadPlan.FuelWeight);
    LoadPlan.Modified = false;
}

void ReportJournals() {
    for (const std::string& notice : ProfileFile::JournalNotices()) Dialogs().ShowError(ErrorBoxText(notice));
}

std::string AircraftFileProblem() {
    return ProfileFile(AircraftFile).ReadProblem();
}

std::string UnreadableAircraftFileText(const std::string& problem) {
    return "Unable to read " + std::string(AircraftFile) + ".\n" + problem +
           ".\nThe planner shows its own figures and saves nothing into Aircraft.cfg or Lastora.cfg";
}

void RefuseToSaveOverUnreadableAircraftFile() {
    const std::string problem = AircraftFileProblem();
    if (!problem.empty()) throw PlannerError(UnreadableAircraftFileText(problem));
}

void SavePlan() {
    RefuseToSaveOverUnreadableAircraftFile();
    if (Dialogs().Confirm("Update aircraft configuration file?") != Answer::Yes) return;
    ProfileFile aircraft(AircraftFile, ProfileFile::KeepOriginal);
    ProfileFile settings(SettingsFile);
    const int32_t cargo = Form1->SpinEdit1.Value();
    const int32_t fuel = Form1->SpinEdit2.Value();
    // A failed write keeps Modified: the user's choice is not yet on disk, so
    // closing must still offer to save it. Each file takes its keys in one
    // change, so that neither ever holds half a plan.
    settings.Write(
        {{"settings", "Cargo_Weight", std::to_string(cargo)}, {"settings", "Fuel_Weight", std::to_string(fuel)}});
    std::vector<ProfileFile::Entry> plan = {
        {WeightSection, "station_load.0", std::to_string(cargo) + ",0.000000,0.000000,0.000000"}};
    const int32_t perTank = fuel / kPoundsPerGallon / kTankCount;
    for (const TankKey& tank : Tanks)
        plan.push_back({"FUEL", tank.key, tank.prefix + std::to_string(perTank) + ",0.000000"});
    aircraft.Write(plan);
    LoadPlan.Modified = false;
    ReportJournals();
}
