#pragma once
#include <windows.h>

#include "controls/Control.h"

// The forms are designed for a screen of 96 dots per inch. As the forms they
// are modelled on, their windows scale themselves by the dpi of the screen
// they stand on: every position, size and font height by dpi/96, rounded to
// the nearest pixel as MulDiv rounds; pictures too (Pictures.h). Each window
// has its own dpi (FormWindow::Dpi), which a window on another screen, or a
// changed scale, changes (MonitorDpi.h).

// The system's dpi, read once at start: the dpi of every window on Windows
// XP to 8, which give a program one dpi for its run.
int ScreenDpi();
int Scaled(int designPixels, int dpi);
// value * numerator / denominator, rounded as MulDiv rounds.
int MulDivRounded(int value, int numerator, int denominator);
// A design rectangle scaled edge by edge, so that controls that meet at
// 96 dpi still meet.
RECT ScaledPlace(const Bounds& design, int dpi);
