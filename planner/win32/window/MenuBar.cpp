#include "MenuBar.h"

#include <cstdlib>
#include <string>

#include "ControlIds.h"

namespace {

void AppendItems(HMENU target, const std::vector<TMenuItem>& items, const std::vector<TMenuItem>& menu) {
    for (const TMenuItem& item : items) {
        if (item.IsSeparator()) {
            AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
        } else if (!item.Items.empty()) {
            HMENU popup = CreatePopupMenu();
            AppendItems(popup, item.Items, menu);
            AppendMenuA(target, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), item.Caption.c_str());
        } else {
            std::string text = item.Caption;
            if (!item.ShortCut.empty()) text += "\t" + item.ShortCut;
            AppendMenuA(target, MF_STRING, static_cast<UINT_PTR>(MenuCommandId(menu, item.Name)), text.c_str());
        }
    }
}

void CollectAccelerators(const std::vector<TMenuItem>& items, const std::vector<TMenuItem>& menu,
                         std::vector<ACCEL>& table) {
    for (const TMenuItem& item : items) {
        WORD key = 0;
        BYTE modifiers = 0;
        if (ParseShortCut(item.ShortCut, key, modifiers))
            table.push_back(
                {static_cast<BYTE>(FVIRTKEY | modifiers), key, static_cast<WORD>(MenuCommandId(menu, item.Name))});
        CollectAccelerators(item.Items, menu, table);
    }
}

}  // namespace

bool ParseShortCut(const std::string& text, WORD& key, BYTE& modifiers) {
    std::string rest = text;
    modifiers = 0;
    for (;;) {
        if (rest.rfind("Ctrl+", 0) == 0) {
            modifiers |= FCONTROL;
            rest.erase(0, 5);
        } else if (rest.rfind("Shift+", 0) == 0) {
            modifiers |= FSHIFT;
            rest.erase(0, 6);
        } else if (rest.rfind("Alt+", 0) == 0) {
            modifiers |= FALT;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    if (rest.size() == 1 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        key = static_cast<WORD>(static_cast<unsigned char>(rest[0]));
        return true;
    }
    if (rest.size() >= 2 && rest[0] == 'F') {
        int number = std::atoi(rest.c_str() + 1);
        if (number >= 1 && number <= 24) {
            key = static_cast<WORD>(VK_F1 + number - 1);
            return true;
        }
    }
    return false;
}

HMENU BuildMenuBar(const std::vector<TMenuItem>& menu) {
    HMENU bar = CreateMenu();
    AppendItems(bar, menu, menu);
    return bar;
}

HACCEL BuildAccelerators(const std::vector<TMenuItem>& menu) {
    std::vector<ACCEL> table;
    CollectAccelerators(menu, menu, table);
    if (table.empty()) return nullptr;
    return CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}
