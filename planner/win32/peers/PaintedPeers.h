#pragma once
#include <string>

#include "controls/Containers.h"
#include "controls/Gauge.h"
#include "PaintedPeer.h"

// A panel with its raised bevel, or a group box with its etched frame and
// caption: windows that hold other controls, and draw those without a window.
class BoxPeer : public PaintedPeer {
public:
    BoxPeer(FormWindow& form, TPanel& panel);
    BoxPeer(FormWindow& form, TGroupBox& box);

    void Create(HWND parent, int id) override;
    void Paint(HDC dc, const RECT& client) override;
    bool IsContainer() const override { return true; }
    RECT ContentRect() const override;
    Ground Background() const override;
    AccessibleFacts Accessible(HWND part) const override;

private:
    void PaintBevel(HDC dc, const RECT& client);

    int bevelWidth_ = 0;                    // panels
    const std::string* caption_ = nullptr;  // group boxes
};

// The bar gauge: white ground, navy bar and the percentage in white combined
// with both by exclusive-or, so it reads inverted over the bar. Its window
// text is the percentage, for whoever reads the window.
class GaugePeer : public PaintedPeer {
public:
    GaugePeer(FormWindow& form, TGauge& gauge) : PaintedPeer(form, gauge), gauge_(gauge) {}

    void Create(HWND parent, int id) override;
    void Refresh() override;
    void Paint(HDC dc, const RECT& client) override;
    bool PaintInto(HDC dc, POINT origin) override;
    AccessibleFacts Accessible(HWND part) const override;

private:
    TGauge& gauge_;
};

// A picture from the resources, drawn at the screen's scale. A transparent
// one shows what lies beneath it (a gauge) through its black pixels.
class PicturePeer : public PaintedPeer {
public:
    PicturePeer(FormWindow& form, TImage& image) : PaintedPeer(form, image), image_(image) {}

    void Create(HWND parent, int id) override;
    void Paint(HDC dc, const RECT& client) override;

private:
    void PaintBeneath(HDC dc);

    TImage& image_;
};

class BevelPeer : public PaintedPeer {
public:
    BevelPeer(FormWindow& form, TBevel& bevel) : PaintedPeer(form, bevel), bevel_(bevel) {}

    void Create(HWND parent, int id) override { CreatePainted(parent, id); }
    void Paint(HDC dc, const RECT& client) override;

private:
    TBevel& bevel_;
};
