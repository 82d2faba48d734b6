#pragma once
#include <windows.h>

// Each screen's own dpi, on the Windows that have it. Lastora.manifest
// declares the program aware of each screen's dpi: per-monitor (version 2)
// on Windows 10 from 1703, per-monitor (version 1) on 10 before that and on
// 8.1, the system's dpi on XP to 8, which give a program one dpi for its run.
// Windows then tells a window whose dpi changes (moved to a screen of
// another scale, the scale changed, a screen plugged in or out, a remote
// session) with WM_DPICHANGED, and the window lays itself out again
// (FormWindow::Rescale). The functions only newer Windows has are looked up
// when first needed, so that the program still starts on XP (the import
// check, tools/imports, holds it to XP's functions).

// The messages, from Windows 8.1's and 10's headers (the build has XP's).
constexpr UINT kDpiChangedMessage = 0x02E0;        // WM_DPICHANGED
constexpr UINT kGetDpiScaledSizeMessage = 0x02E4;  // WM_GETDPISCALEDSIZE (10, 1703)

// The dpi Windows gives a top-level window: its own on Windows 10 from 1607
// (GetDpiForWindow), its screen's on 8.1 (GetDpiForMonitor), else the
// system's (ScreenDpi).
int WindowDpi(HWND window);

// AdjustWindowRectEx with the frame, caption and menu bar as Windows draws
// them at `dpi` (AdjustWindowRectExForDpi, 10 from 1607); elsewhere as they
// are drawn for the system's dpi, the only one there.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi);

// A per-monitor (version 1) window of Windows 10 1607 has Windows scale its
// title bar, menu bar and frame with it (EnableNonClientDpiScaling), as
// version 2 does by itself. To be called for a top-level window's
// WM_NCCREATE; elsewhere it does nothing.
void ScaleFrameWithDpi(HWND window);
