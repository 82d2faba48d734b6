#include "SeeThrough.h"

void DrawSeeThrough(HDC dc, int x, int y, int width, int height, HDC picture, COLORREF clear) {
    // A one-bit mask: a colour picture copied onto it gives white where the
    // picture has its background colour, black elsewhere.
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    const COLORREF pictureBack = SetBkColor(picture, clear);
    BitBlt(maskDc, 0, 0, width, height, picture, 0, 0, SRCCOPY);
    SetBkColor(picture, pictureBack);

    // beneath ^ picture, then black where the picture shows, then ^ picture
    // again: the picture where it shows, what was beneath where it is clear.
    // A one-bit source draws its white in the target's background colour and
    // its black in the text colour.
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, width, height, picture, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, width, height, maskDc, 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, picture, 0, 0, SRCINVERT);
    SetTextColor(dc, text);
    SetBkColor(dc, back);

    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}
