#pragma once

// What SaveProcedure writes, in one write(2) to its standard output, just
// before the save begins.
inline constexpr const char* kSavingMarker = "saving\n";
