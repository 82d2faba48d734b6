#pragma once
// The program's pictures travel as .bmp files compressed with zlib: a tenth of
// their size, unpacked when a window first shows them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "BmpFile.h"

// An unpacked .bmp file with where its parts lie (bmp::ReadLayout).
struct UnpackedBitmap {
    bmp::Bytes file;
    bmp::Layout layout;
};

// Nothing when the data is not a whole zlib stream of a .bmp file that
// bmp::ReadLayout takes.
std::optional<UnpackedBitmap> UnpackBitmap(const void* packed, std::size_t size);
