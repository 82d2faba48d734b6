#pragma once
#include <string>

// Starts <exe> in <folder> (as a shortcut's "Start in" does), changes the
// cargo weight to 4321 lbs and saves it with Ctrl+S and "&Yes", then checks
// that both files hold the weights, that every other byte of Aircraft.cfg
// stayed as in <original> (its contents before), that the original is kept as
// Aircraft.cfg.before-lastora, and that Lastora.cfg keeps what it held.
void ExpectPlannerSavesAWeight(const std::string& exe, const std::string& folder, const std::string& original);
