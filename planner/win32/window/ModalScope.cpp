#include "ModalScope.h"

void ModalScope::Begin(HWND modal, const std::vector<HWND>& windows) {
    for (HWND other : windows) {
        if (other == modal || !IsWindowEnabled(other)) continue;
        EnableWindow(other, FALSE);
        disabled_.push_back(other);
    }
}

void ModalScope::End() {
    for (HWND other : disabled_) EnableWindow(other, TRUE);
    disabled_.clear();
}
