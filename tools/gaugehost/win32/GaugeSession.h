// One gauge driven as the simulator drives it: loaded and bound, then query,
// install and initialize; update, generate and draw for every frame; mouse
// events at points; kill and unload at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GaugeModule.h"
#include "Panel.h"
#include "Simulator.h"

namespace gaugehost {

struct SessionSettings {
    std::string modulePath;
    std::string gaugeName;          // empty: the module's first gauge
    Rgb panelColour = 0xFF00FF;     // shows where the gauge is transparent
    std::string installParameters;  // the install argument is the address of this text
};

class GaugeSession {
public:
    GaugeSession(Simulator& simulator, const SessionSettings& settings);
    ~GaugeSession();
    GaugeSession(const GaugeSession&) = delete;
    GaugeSession& operator=(const GaugeSession&) = delete;

    void RunFrame();  // the generate argument is the frame's number, from 0
    const Image& Picture() { return panel_.Picture(header_); }

    // The key events sent while the gauge handled the event at the point.
    std::vector<KeyEvent> MouseEvent(int x, int y, panel::Word event);
    std::int32_t Cursor(int x, int y) { return panel_.Mouse(header_).Cursor(x, y); }
    panel::Word HelpId(int x, int y) { return panel_.Mouse(header_).HelpId(x, y); }

    const GaugeModule& Module() const { return *module_; }
    panel::GaugeHeader& Header() { return header_; }
    ElementTree& Elements() { return panel_.Elements(header_); }

private:
    void Kill();

    std::unique_ptr<GaugeModule> module_;
    Panel panel_;
    panel::GaugeHeader& header_;
    std::string installParameters_;
    panel::Word frames_ = 0;
};

}  // namespace gaugehost
