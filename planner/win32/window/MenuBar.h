#pragma once
#include <windows.h>

#include <vector>

#include "controls/Menu.h"

// A native menu bar for a form's main menu; each item's command ID is its
// MenuCommandId, and "&" marks the underlined letter as in the captions.
HMENU BuildMenuBar(const std::vector<TMenuItem>& menu);

// The menu's shortcuts ("Ctrl+R", "F1") as an accelerator table sending the
// items' command IDs.
HACCEL BuildAccelerators(const std::vector<TMenuItem>& menu);

// One shortcut as virtual key and modifier flags (FCONTROL, FSHIFT, FALT);
// false for a text that names no key.
bool ParseShortCut(const std::string& text, WORD& key, BYTE& modifiers);
