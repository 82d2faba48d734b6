#pragma once
#include <string>

#include "Control.h"

enum class FontStyle { Regular, Bold };

// A line of text that the user cannot edit.
class TLabel : public TControl {
public:
    TLabel(std::string name, Bounds bounds, std::string caption)
        : TControl(std::move(name), bounds), caption_(std::move(caption)) {}

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) {
        if (caption == caption_) return;
        caption_ = caption;
        Mirror();
    }

    FontStyle Style = FontStyle::Regular;
    bool RedText = false;
    bool IsLink = false;  // blue and underlined, answers clicks
    // Another face and character height in pixels; empty and 0 keep the form's.
    std::string FontName;
    int FontHeight = 0;

    void Click() { Fire(OnClick); }
    Event OnClick;

private:
    std::string caption_;
};

// A one-line text field; a change is reported only when the text really changes.
class TEdit : public TControl {
public:
    TEdit(std::string name, Bounds bounds, std::string text)
        : TControl(std::move(name), bounds), text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) {
        if (text == text_) return;
        text_ = text;
        Mirror();
        Fire(OnChange);
    }

    Event OnChange;

private:
    std::string text_;
};

// A push button; pressing it takes the keyboard focus first.
class TButton : public TControl {
public:
    TButton(std::string name, Bounds bounds, std::string caption)
        : TControl(std::move(name), bounds), Caption(std::move(caption)) {}

    const std::string Caption;
    void Click() { Fire(OnClick); }

    Event OnClick;
};
