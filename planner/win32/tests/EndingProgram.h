#pragma once
// LastoraEnding.exe, the test build of Lastora.exe that ends itself at one
// moment of a save (EndingSystem.cpp): the settings it reads, and the exit
// code that tells that it ended there.
#include <windows.h>

constexpr const char* kEndAtVariable = "LASTORA_END_AT";
constexpr const char* kCallsVariable = "LASTORA_CALLS";
constexpr UINT kEndedAtRename = 0xE17D;
