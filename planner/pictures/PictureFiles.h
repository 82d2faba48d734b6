#pragma once
// The files the pictures are kept in: Windows bitmaps and icons for the
// program, PNG previews for people.
#include <string>
#include <vector>

#include "Image.h"
#include "Quantize.h"
#include "Scenes.h"

namespace pictures {

// A bitmap of 24 bits per pixel, or of 8 or 4 with the quantized picture's
// palette, and beside it (path + ".z") the same file compressed with zlib,
// the form the program carries. Each writer reports a failure on stderr and
// returns false.
bool WriteBmp(const std::string& path, const Image& img, int bpp = 24, const Indexed* q = nullptr);
// An icon file with 256-colour images, each with its AND mask, which every
// Windows version reads.
bool WriteIco(const std::string& path, const std::vector<Icon>& icons);
// PNG with stored (uncompressed) deflate blocks: no library needed.
bool WritePng(const std::string& path, const Image& img);

}  // namespace pictures
