#include "RoutineFaults.h"

#include <windows.h>

#include <cstdio>
#include <utility>

namespace gaugehost {
namespace {

// What runs now; set and read on the one thread that runs gauges.
std::string running;

void WriteError(const std::string& text) {
    // Straight to the handle: the C runtime's buffers may be what faulted.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
    char code[64];
    std::snprintf(code, sizeof code, "exception 0x%08lX at 0x%08lX",
                  static_cast<unsigned long>(fault->ExceptionRecord->ExceptionCode),
                  static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(fault->ExceptionRecord->ExceptionAddress)));
    WriteError("gaugehost: error: " + (running.empty() ? std::string("the host faulted") : running + " faulted") +
               " (" + code + ")\n");
    // Ended here, so that no debugger is started and nothing waits.
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void ReportFaultsInRoutines() {
    // No system box about the fault either: the report above says it.
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportFault);
}

RunningRoutine::RunningRoutine(std::string what) : previous_(std::exchange(running, std::move(what))) {}

RunningRoutine::~RunningRoutine() {
    running = std::move(previous_);
}

}  // namespace gaugehost
