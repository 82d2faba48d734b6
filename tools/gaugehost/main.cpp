// gaugehost: loads a gauge module as the simulator's panel system would, runs
// it, renders it and clicks it. See the usage text for the options.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "RoutineFaults.h"

int main(int argc, char** argv) {
    gaugehost::ReportFaultsInRoutines();
    return gaugehost::RunGaugehost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
