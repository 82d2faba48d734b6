/*
 * Keeps the text and the start of its completed part in step. Typing, picking and setting the text
 * all end in Change, which stores both, refreshes the peer and fires OnChange.
 */
#include "ComboBox.h"

#include <cctype>

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string TComboBox::Complete(const std::string& typed) const {
    if (typed.empty()) return typed;
    for (const std::string& item : Items) {
        if (StartsWithNoCase(item, typed)) return item;
    }
    return typed;
}

void TComboBox::Change(const std::string& text, size_t selStart) {
    // Stored before the comparison because a key can move the selection alone: with "Half Load"
    // completed from "H", typing "a" gives the same text but moves the start from 1 to 2, without
    // an event.
    selStart_ = selStart;
    if (text == text_) {
        Mirror();
        return;
    }
    text_ = text;
    Mirror();
    Fire(OnChange);
}

void TComboBox::SetText(const std::string& text) {
    Change(text, text.size());
}

void TComboBox::PickItem(size_t index) {
    if (index < Items.size()) Change(Items[index], Items[index].size());
}

void TComboBox::TypeChar(char c) {
    std::string typed = text_.substr(0, selStart_);
    if (c == '\b') {
        // Backspace removes the selected completion, or else the last character.
        if (selStart_ == text_.size() && !typed.empty()) typed.pop_back();
        Change(typed, typed.size());
        return;
    }
    typed += c;
    Change(Complete(typed), typed.size());
}

void TComboBox::UserEdited(const std::string& text) {
    Change(text, text.size());
}
