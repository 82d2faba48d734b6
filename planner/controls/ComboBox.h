#pragma once
#include <string>
#include <vector>

#include "Control.h"

// An editable drop-down box. Picking an item or editing the text reports a
// change. While the user types, the typed beginning is completed to the first
// item that starts with it regardless of case, in the item's own spelling (so
// "h" gives "Half Load" and the preset applies); the completed rest is
// selected, so the next key replaces it.
class TComboBox : public TControl {
public:
    TComboBox(std::string name, Bounds bounds, std::vector<std::string> items, std::string text)
        : TControl(std::move(name), bounds), Items(std::move(items)), text_(std::move(text)) {}

    const std::vector<std::string> Items;

    const std::string& Text() const { return text_; }
    // Where the selected (completed) part of the text begins; equal to the
    // text's length when nothing is selected.
    size_t SelStart() const { return selStart_; }

    void SetText(const std::string& text);  // from the program: reports a change only when real
    void PickItem(size_t index);            // chosen from the list
    void TypeChar(char c);                  // a key typed into the text
    // The user selected the text from `start` to its end: the part before it
    // counts as typed, so the next key replaces the rest.
    void SelectFrom(size_t start) { selStart_ = start < text_.size() ? start : text_.size(); }
    void UserEdited(const std::string& text);  // any other edit: paste, delete

    // The completion of a typed beginning: the first item that starts with it
    // regardless of case, or the typed text when none matches.
    std::string Complete(const std::string& typed) const;

    Event OnChange;

private:
    void Change(const std::string& text, size_t selStart);

    std::string text_;
    size_t selStart_ = 0;
};
