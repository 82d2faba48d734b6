/*
 * Answers null for the Windows contender, leaving ProfileFile to be timed alone.
 */
#include "PlanFiles.h"

std::unique_ptr<PlanFiles> MakeWindowsProfilePlan() {
    return nullptr;
}
