#include "LoadPlan.h"

#include <string>

#include "core/Dialogs.h"
#include "MainForm.h"
#include "core/ProfileFile.h"
#include "StartScreen.h"
#include "WeightS.h"

TLoadPlan LoadPlan;

const char* const AircraftFile = ".\\Aircraft.cfg";
const char* const SettingsFile = ".\\Lastora.cfg";

namespace {

const char* const WeightSection = "WEIGHT_AND_BALANCE";

struct TankKey {
    const char* key;
    const char* prefix;
};
const TankKey Tanks[] = {
    {"LEFTMAIN", "0.000000,-16.666667,0.000000,"},
    {"LEFTAUX", "0.000000,-29.166667,0.000000,"},
    {"RIGHTMAIN", "0.000000,16.666667,0.000000,"},
    {"RIGHTAUX", "0.000000,29.166667,0.000000,"},
};

}  // namespace

void ReadPlan() {
    ProfileFile aircraft(AircraftFile);
    ProfileFile settings(SettingsFile);
    Form2->Timer1.SetInterval(static_cast<uint32_t>(settings.ReadInteger("tool_settings", "start_screen_delay", 3000)));
    LoadPlan.CargoWeight = settings.ReadInteger("settings", "Cargo_Weight", 0);
    LoadPlan.FuelWeight = settings.ReadInteger("settings", "Fuel_Weight", 18250);
    LoadPlan.CargoCapacity = aircraft.ReadInteger(WeightSection, "Cargo_Capacity", 11442);
    LoadPlan.FuelCapacity = aircraft.ReadInteger(WeightSection, "Fuel_Capacity", 18250);
    Form5->SpinEdit2.SetValue(aircraft.ReadInteger(WeightSection, "max_gross_weight", 73014));
    Form5->SpinEdit1.SetValue(aircraft.ReadInteger(WeightSection, "empty_weight", 43308));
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

void SavePlan() {
    if (Dialogs().Confirm("Update aircraft configuration file?") != Answer::Yes) return;
    ProfileFile aircraft(AircraftFile, ProfileFile::KeepOriginal);
    ProfileFile settings(SettingsFile);
    const int32_t cargo = Form1->SpinEdit1.Value();
    const int32_t fuel = Form1->SpinEdit2.Value();
    // A failed write keeps Modified: the user's choice is not yet on disk, so
    // closing must still offer to save it.
    settings.WriteInteger("settings", "Cargo_Weight", cargo);
    settings.WriteInteger("settings", "Fuel_Weight", fuel);
    aircraft.WriteString(WeightSection, "station_load.0", std::to_string(cargo) + ",0.000000,0.000000,0.000000");
    const int32_t perTank = fuel / 6 / 4;
    for (const TankKey& tank : Tanks)
        aircraft.WriteString("FUEL", tank.key, tank.prefix + std::to_string(perTank) + ",0.000000");
    LoadPlan.Modified = false;
}
