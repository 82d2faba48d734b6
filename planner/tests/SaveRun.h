#pragma once
// One of the planner's two saves, run headless in the current folder as the
// program runs it: started (both files read), the values set, the save asked
// for and its question answered Yes. Shared by the save procedure that the
// kill tests trace and the save simulation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class SaveKind {
    Plan,     // the main window's save: cargo, fuel
    Weights,  // the weight settings' OK: empty, takeoff, cargo, fuel
};

// Runs the save; `saving` is called just before it starts. Returns the
// boxes it showed (all but its question). An exception that is no
// std::exception (a simulated end of the program) goes through.
std::vector<std::string> RunSave(SaveKind kind, const std::vector<int32_t>& values,
                                 const std::function<void()>& saving);

// Starts the planner and nothing more; returns the boxes it showed.
std::vector<std::string> RunStart();
