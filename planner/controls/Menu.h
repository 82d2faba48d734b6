#pragma once
#include <string>
#include <vector>

#include "Control.h"

// A main menu entry; a separator has the caption "-". Shortcuts are written
// as the user reads them ("Ctrl+R", "F1") and work from anywhere in the window.
struct TMenuItem {
    std::string Name;
    std::string Caption;
    std::string ShortCut;
    Event OnClick;
    std::vector<TMenuItem> Items;

    bool IsSeparator() const { return Caption == "-"; }
};
