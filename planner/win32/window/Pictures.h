#pragma once
#include <windows.h>

#include <functional>
#include <string>

// The windows' pictures, kept compressed in the resources (RCDATA): drawn for
// 96 dpi under the picture's name, and for larger screens under the name
// and that dpi ("sideview_192"). A picture is unpacked from the set drawn for
// the dpi of the window that shows it, or else the next larger one
// (PictureSetFor), when the window first shows it at that dpi.

// Gives the size to show a picture at from its size as drawn for 96 dpi.
using PictureSizer = std::function<SIZE(SIZE designSize)>;

// The picture at the size `sizer` asks for: the drawn set's own pixels where
// the sizes agree, otherwise those pixels made smaller or larger smoothly
// (with seeThrough, keeping the black holes as holes), from the set for a
// screen of `screenDpi`. The last size asked for is kept for the run;
// nullptr when the program holds no such picture.
HBITMAP GetPicture(const std::string& name, const PictureSizer& sizer, bool seeThrough, int screenDpi);
