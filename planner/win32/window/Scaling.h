#pragma once
#include <windows.h>

#include "controls/Control.h"

// The forms are designed for a screen of 96 dots per inch. As the forms they
// are modelled on, their windows scale themselves by the screen's logical dpi
// as they are made: every position, size and font height by dpi/96, rounded
// to the nearest pixel as MulDiv rounds; pictures too (Pictures.h).
int ScreenDpi();
int Scaled(int designPixels);
// value * numerator / denominator, rounded as MulDiv rounds.
int MulDivRounded(int value, int numerator, int denominator);
// A design rectangle scaled edge by edge, so that controls that meet at
// 96 dpi still meet.
RECT ScaledPlace(const Bounds& design);
