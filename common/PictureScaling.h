#pragma once
// The windows' pictures at screens of more than 96 dpi: the set drawn for the
// screen, or the next larger one made smaller smoothly.
#include <cstdint>
#include <functional>
#include <vector>

#include "BmpFile.h"

// Pixels as 0x00RRGGBB, top row first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
};

// All the pixels of a bitmap file that bmp::ReadLayout has read.
Pixels DecodeBitmap(const bmp::Bytes& file, const bmp::Layout& layout);

// The picture resampled to width x height: a new pixel is the average of the
// old ones it covers when shrinking, and blended from its nearest four when
// growing. With seeThroughBlack, pure black pixels are holes and stay pure
// black: a new pixel is a hole when holes cover half of it or more, and
// otherwise averages only the pixels that show, never coming out pure black.
Pixels ScaleSmoothly(const Pixels& from, int width, int height, bool seeThroughBlack);
// The same from a picture read a row at a time (`read` gives row y, from the
// top, valid until it is asked for the next), into width x height pixels at
// `to`: no copy of either picture is made.
using RowReader = std::function<const std::uint32_t*(int y)>;
void ScaleSmoothly(int fromWidth, int fromHeight, const RowReader& read, int width, int height, bool seeThroughBlack,
                   std::uint32_t* to);

// Of the dpis that picture sets are drawn for (any order), the one to take
// at a screen's dpi: the same, else the next larger (made smaller), else the
// largest (made larger).
int PictureSetFor(int screenDpi, const std::vector<int>& setDpis);
