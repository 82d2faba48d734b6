#pragma once
#include <functional>
#include <string>

// What vandrel-panel does with one panel.cfg, and the exit code that tells
// the installer about it. The lines it prints say the same to the pilot.
namespace panel_helper {

enum ExitCode {
    kDone = 0,          // placed, or taken out
    kFailed = 1,        // the file could not be read or changed: the change is still to do
    kUsage = 2,         // a bad command line
    kNoPanel = 3,       // no panel.cfg
    kNoMainWindow = 4,  // adding: no main panel window to place the gauge in
    kUnchanged = 5,     // the panel showed the gauge already (adding), or no longer named it (removing)
    // The file changed between the helper's look at it and its change, and
    // that change is no longer wanted: another program placed the gauge
    // (adding) or took it out (removing) meanwhile. Left as it is.
    kDeclined = 6,
};

struct Result {
    ExitCode code = kDone;
    std::string message;  // short lines, without a final line ending
};

// Adds or removes the gauge line in the file. `meanwhile` runs between the
// first look at the file and its change, as another writer may: tests use it.
Result Run(bool adding, const std::string& path, const std::string& gauge,
           const std::function<void()>& meanwhile = nullptr);

}  // namespace panel_helper
