#pragma once
#include <windows.h>

#include <vector>

// While a window shows modally, the program's other windows take no input:
// those enabled are disabled, and enabled again when it ends.
class ModalScope {
public:
    void Begin(HWND modal, const std::vector<HWND>& windows);
    void End();

private:
    std::vector<HWND> disabled_;
};
