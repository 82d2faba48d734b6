#include "ControlIds.h"

namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK, IDCANCEL and their kin
constexpr int kFirstCommandId = 1000;

// Numbers the items depth first; stops at the first for which `found` holds.
template <typename Found>
const TMenuItem* Walk(const std::vector<TMenuItem>& items, int& next, Found found) {
    for (const TMenuItem& item : items) {
        if (found(item, next)) return &item;
        ++next;
        if (const TMenuItem* hit = Walk(item.Items, next, found)) return hit;
    }
    return nullptr;
}

}  // namespace

int ControlId(const TForm& form, const TControl& control) {
    for (size_t i = 0; i < form.Controls.size(); ++i)
        if (form.Controls[i] == &control) return kFirstControlId + static_cast<int>(i);
    return 0;
}

int MenuCommandId(const std::vector<TMenuItem>& menu, const std::string& name) {
    int next = kFirstCommandId;
    const TMenuItem* item = Walk(menu, next, [&](const TMenuItem& i, int) { return i.Name == name; });
    return item ? next : 0;
}

const TMenuItem* MenuItemById(const std::vector<TMenuItem>& menu, int id) {
    int next = kFirstCommandId;
    return Walk(menu, next, [&](const TMenuItem&, int n) { return n == id; });
}
