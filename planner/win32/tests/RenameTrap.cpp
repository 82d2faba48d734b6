#include "RenameTrap.h"

#include <cstring>
#include <map>

namespace {

// The stub written into the program: a breakpoint for the call's start, then
// a jump through the slot after it to the real function; and a breakpoint
// that a trapped call returns to.
constexpr size_t kJumpSlot = 16;
constexpr size_t kReturnBreak = 20;
constexpr size_t kStubSize = 24;

bool Read(HANDLE process, const void* at, void* into, size_t size) {
    SIZE_T got = 0;
    return ReadProcessMemory(process, at, into, size, &got) && got == size;
}

bool WriteAnywhere(HANDLE process, void* at, const void* from, size_t size) {
    DWORD protection = 0;
    if (!VirtualProtectEx(process, at, size, PAGE_EXECUTE_READWRITE, &protection)) return false;
    SIZE_T written = 0;
    bool ok = WriteProcessMemory(process, at, from, size, &written) && written == size;
    VirtualProtectEx(process, at, size, protection, &protection);
    FlushInstructionCache(process, at, size);
    return ok;
}

}  // namespace

RenameTrap::RenameTrap(DWORD processId, int call, Moment moment) : processId_(processId), call_(call), moment_(moment) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    // The debugger attaches on its own thread, which must also wait for the
    // program's events; the trap is set once the program stops for it.
    WaitForSingleObject(ready_, 60000);
}

RenameTrap::~RenameTrap() {
    stop_ = true;
    WaitForSingleObject(thread_, 60000);
    CloseHandle(thread_);
    CloseHandle(ready_);
}

bool RenameTrap::WaitUntilSprung(DWORD timeoutMs) {
    for (DWORD waited = 0; !ended_ && waited < timeoutMs; waited += 20) Sleep(20);
    return sprung_;
}

DWORD WINAPI RenameTrap::Run(void* trap) {
    static_cast<RenameTrap*>(trap)->Debug();
    return 0;
}

// Finds the program's import slot for kernel32's MoveFileExW and points it at
// the stub.
bool RenameTrap::Redirect(HANDLE process, BYTE* image) {
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (!Read(process, image, &dos, sizeof dos) || !Read(process, image + dos.e_lfanew, &nt, sizeof nt)) return false;
    const IMAGE_DATA_DIRECTORY& imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (BYTE* at = image + imports.VirtualAddress;; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR module;
        if (!Read(process, at, &module, sizeof module) || module.Name == 0) return false;
        char dll[32] = {};
        Read(process, image + module.Name, dll, sizeof dll - 1);
        if (lstrcmpiA(dll, "kernel32.dll") != 0) continue;
        for (DWORD i = 0;; ++i) {
            DWORD name = 0;
            if (!Read(process, image + module.OriginalFirstThunk + 4 * i, &name, 4) || name == 0) break;
            if (name & IMAGE_ORDINAL_FLAG32) continue;
            char function[32] = {};
            Read(process, image + name + 2, function, sizeof function - 1);
            if (std::strcmp(function, "MoveFileExW") != 0) continue;
            BYTE* slot = image + module.FirstThunk + 4 * i;
            DWORD real = 0;
            if (!Read(process, slot, &real, 4)) return false;
            auto* stub = static_cast<BYTE*>(
                VirtualAllocEx(process, nullptr, kStubSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
            if (!stub) return false;
            BYTE code[kStubSize] = {0xCC, 0xFF, 0x25};  // int3; jmp dword ptr [stub + kJumpSlot]
            DWORD jumpSlot = static_cast<DWORD>(reinterpret_cast<uintptr_t>(stub + kJumpSlot));
            std::memcpy(code + 3, &jumpSlot, 4);
            std::memcpy(code + kJumpSlot, &real, 4);
            code[kReturnBreak] = 0xCC;
            if (!WriteAnywhere(process, stub, code, sizeof code)) return false;
            entryStub_ = stub;
            returnStub_ = stub + kReturnBreak;
            DWORD target = static_cast<DWORD>(reinterpret_cast<uintptr_t>(stub));
            return WriteAnywhere(process, slot, &target, 4);
        }
    }
}

void RenameTrap::Debug() {
    if (!DebugActiveProcess(processId_)) {
        SetEvent(ready_);
        ended_ = true;
        return;
    }
    DebugSetProcessKillOnExit(FALSE);
    HANDLE process = nullptr;
    BYTE* image = nullptr;
    std::map<DWORD, HANDLE> threads;
    bool attached = false;
    while (!ended_) {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, 100)) {
            if (stop_ && !sprung_) break;
            continue;
        }
        DWORD verdict = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                process = event.u.CreateProcessInfo.hProcess;
                image = static_cast<BYTE*>(event.u.CreateProcessInfo.lpBaseOfImage);
                threads[event.dwThreadId] = event.u.CreateProcessInfo.hThread;
                if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case CREATE_THREAD_DEBUG_EVENT:
                threads[event.dwThreadId] = event.u.CreateThread.hThread;
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                ended_ = true;
                break;
            case EXCEPTION_DEBUG_EVENT: {
                const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
                auto* at = static_cast<BYTE*>(record.ExceptionAddress);
                verdict = DBG_EXCEPTION_NOT_HANDLED;  // the program's own exceptions stay its own
                if (record.ExceptionCode != EXCEPTION_BREAKPOINT) break;
                verdict = DBG_CONTINUE;
                if (!attached) {
                    // The stop that attaching makes: the program is still now.
                    attached = true;
                    armed_ = Redirect(process, image);
                    SetEvent(ready_);
                    break;
                }
                if (at != entryStub_ && at != returnStub_) {
                    verdict = DBG_EXCEPTION_NOT_HANDLED;
                    break;
                }
                CONTEXT context{};
                context.ContextFlags = CONTEXT_CONTROL;
                HANDLE thread = threads[event.dwThreadId];
                GetThreadContext(thread, &context);
                if (at == returnStub_ || (++calls_ == call_ && moment_ == Moment::Before)) {
                    sprung_ = true;
                    TerminateProcess(process, 99);
                    break;
                }
                if (calls_ == call_) {
                    // Returns into the second breakpoint once the call is done.
                    DWORD returnTo = static_cast<DWORD>(reinterpret_cast<uintptr_t>(returnStub_));
                    WriteAnywhere(process, reinterpret_cast<void*>(static_cast<uintptr_t>(context.Esp)), &returnTo, 4);
                }
                context.Eip = static_cast<DWORD>(reinterpret_cast<uintptr_t>(entryStub_ + 1));  // on to the jump
                SetThreadContext(thread, &context);
                break;
            }
            default:
                break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, verdict);
    }
    if (!ended_) DebugActiveProcessStop(processId_);
    ended_ = true;
    SetEvent(ready_);
}
