#pragma once
// A 5-wide pixel font and the lettering drawn with it.
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

namespace pictures {

using Bits = std::vector<std::vector<uint8_t>>;  // [row][col]

struct TextStyle {
    double px = 1;      // model pixels per font pixel
    bool bold = false;  // doubles every stroke one column to the right
    int smooth = 0;     // scale2x passes: rounds the diagonals of large letters
    bool mono = false;  // fixed cells, for typewriter lettering
    int gap = 1;        // font columns between letters
};

// Lays a line of text out as one bitmap (9 rows high).
Bits Layout(const std::string& s, const TextStyle& st);
double TextWidth(const std::string& s, const TextStyle& st);
// Draws text with its cap top at (x, y); returns its width.
double DrawText(Canvas& cv, double x, double y, const std::string& s, const TextStyle& st, RGB col, double alpha = 1.0);

}  // namespace pictures
