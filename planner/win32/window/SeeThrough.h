#pragma once
#include <windows.h>

// Copies a picture with one see-through colour onto `dc`: where the picture
// has that colour, what is beneath stays. Plain GDI, so that the program
// needs no msimg32.dll, which Windows would look for in the program's folder
// first (it is no known DLL).
void DrawSeeThrough(HDC dc, int x, int y, int width, int height, HDC picture, COLORREF clear);
