#pragma once
#include <windows.h>

// Moves a top-level window, keeping its size, to the middle of the screen.
void CentreOnScreen(HWND window);
