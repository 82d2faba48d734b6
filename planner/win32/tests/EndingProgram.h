#pragma once
// LastoraEnding.exe, the test build of Lastora.exe that ends itself at one
// moment of one rename (EndingSystem.cpp): the setting it reads, and the
// exit code that tells that it ended there.
#include <windows.h>

constexpr const char* kEndAtVariable = "LASTORA_END_AT";
constexpr UINT kEndedAtRename = 0xE17D;
