// Runs one of the planner's real save procedures headless in the current
// folder, answering Yes to its question, so that a test can kill it at any
// system call:
//   SaveProcedure plan <cargo> <fuel>                      the main window's save
//   SaveProcedure weights <empty> <takeoff> <cargo> <fuel>  the weight dialog's OK
// The program starts as Lastora does (reading both files), sets the values,
// then writes kSavingMarker to its standard output with one write(2): every
// system call after that one is part of the save. Exits 0 when the save
// showed no box but its question, 1 otherwise (the boxes on standard error).
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../SaveRun.h"
#include "SaveProcedureMarker.h"

// The wall clock, as this program's calls see it, stands a year ahead: every
// file's write time is then well past the file system's resolution, so that no
// read is made again for a write just before it, and the save's system calls
// are the same from run to run, whatever pace strace sets. (The program's own
// definition comes before the C library's.)
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): stands in for the C library's own
extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
    static auto real = reinterpret_cast<int (*)(clockid_t, struct timespec*)>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(clock, time);
    if (result == 0 && clock == CLOCK_REALTIME) time->tv_sec += time_t{365} * 24 * 3600;
    return result;
}

namespace {

void MarkSaving() {
    const std::string marker = kSavingMarker;
    if (write(STDOUT_FILENO, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) std::exit(2);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: SaveProcedure plan <cargo> <fuel>\n"
                 "       SaveProcedure weights <empty> <takeoff> <cargo> <fuel>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool plan = args.size() == 3 && args[0] == "plan";
    const bool weights = args.size() == 5 && args[0] == "weights";
    if (!plan && !weights) return Usage();
    std::vector<int32_t> values;
    for (size_t i = 1; i < args.size(); ++i) values.push_back(std::atoi(args[i].c_str()));

    const std::vector<std::string> shown = RunSave(plan ? SaveKind::Plan : SaveKind::Weights, values, MarkSaving);
    for (const std::string& box : shown) std::fprintf(stderr, "%s\n", box.c_str());
    return shown.empty() ? 0 : 1;
}
