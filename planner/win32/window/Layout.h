#pragma once
#include <windows.h>

#include <vector>

class ChildWindow;

// Places the aligned ones of `children` in `area`: those aligned to the top
// and bottom take their height from the edges inwards, in their order; a
// client-aligned one fills what remains; heights are scaled to `dpi`. The
// others keep their place.
void PlaceAligned(const std::vector<ChildWindow*>& children, RECT area, int dpi);
