#pragma once
// What ntdll's calls (documented for drivers, there since Windows NT, found
// at run time) report besides their status: the IO_STATUS_BLOCK.
#include <windows.h>

namespace safe_write::sys {

struct IoStatus {
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};

// The kernel's answer in its own function's address: nullptr where this
// Windows (or Wine) has no such call.
template <typename Function>
Function NtFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

}  // namespace safe_write::sys
