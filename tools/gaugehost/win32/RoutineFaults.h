// A fault inside a gauge's own code (a bad pointer, a division by zero) is
// reported with the routine it happened in, and the host ends with exit code
// 1: never a debugger's box, never a hang.
#pragma once

#include <string>

namespace gaugehost {

// Installs the report for the whole process; the host calls it once at start.
void ReportFaultsInRoutines();

// Names the gauge routine running while it lives, for the report.
class RunningRoutine {
public:
    explicit RunningRoutine(std::string what);
    ~RunningRoutine();
    RunningRoutine(const RunningRoutine&) = delete;
    RunningRoutine& operator=(const RunningRoutine&) = delete;

private:
    std::string previous_;
};

}  // namespace gaugehost
