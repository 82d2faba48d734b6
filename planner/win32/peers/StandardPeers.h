#pragma once
#include "Fonts.h"
#include "NativePeer.h"
#include "controls/RadioButton.h"
#include "controls/ScrollBar.h"
#include "controls/TextControls.h"
#include "controls/Timer.h"

// Peers over the system's own controls.

class LabelPeer : public NativePeer {
public:
    LabelPeer(FormWindow& form, TLabel& label) : NativePeer(form, label), label_(label) {}
    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Rescale() override;
    void Command(int code) override;
    HBRUSH Colors(HDC dc) override;
    AccessibleFacts Accessible(HWND part) const override;

protected:
    HFONT Font() const override;

private:
    FontRequest font_;          // the label's font as designed
    HFONT lineFont_ = nullptr;  // the one that sets its present line
    TLabel& label_;
};

class EditPeer : public NativePeer {
public:
    EditPeer(FormWindow& form, TEdit& edit) : NativePeer(form, edit), edit_(edit) {}
    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Command(int code) override;
    bool Focusable() const override { return true; }

private:
    void CreateField();

    TEdit& edit_;
    HWND parent_ = nullptr;
    int id_ = 0;
};

class ButtonPeer : public NativePeer {
public:
    ButtonPeer(FormWindow& form, TButton& button) : NativePeer(form, button), button_(button) {}
    void Create(HWND parent, int id) override;
    void Command(int code) override;
    bool Focusable() const override { return true; }
    AccessibleFacts Accessible(HWND part) const override;

private:
    TButton& button_;
};

class RadioButtonPeer : public NativePeer {
public:
    RadioButtonPeer(FormWindow& form, TRadioButton& radio) : NativePeer(form, radio), radio_(radio) {}
    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Command(int code) override;
    bool Focusable() const override { return true; }
    AccessibleFacts Accessible(HWND part) const override;

    // An arrow key: the next or previous button of the group takes the focus
    // and is selected.
    void MoveInGroup(bool forward);

private:
    TRadioButton& radio_;
};

class ScrollBarPeer : public NativePeer {
public:
    ScrollBarPeer(FormWindow& form, TScrollBar& bar) : NativePeer(form, bar), bar_(bar) {}
    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Scroll(int request) override;
    bool Focusable() const override { return true; }
    AccessibleFacts Accessible(HWND part) const override;

private:
    TScrollBar& bar_;
};

// A timer has no window: it runs as a system timer of its form's window,
// whose expiry the system hands to this peer's timer procedure.
class TimerPeer : public NativePeer {
public:
    TimerPeer(FormWindow& form, TTimer& timer) : NativePeer(form, timer), timer_(timer) {}
    ~TimerPeer() override;
    void Create(HWND parent, int id) override;
    void Refresh() override;

private:
    static void CALLBACK Expired(HWND owner, UINT message, UINT_PTR id, DWORD time);

    TTimer& timer_;
    HWND owner_ = nullptr;
    UINT_PTR id_ = 0;
};
