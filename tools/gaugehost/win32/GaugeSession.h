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
    std::string module_path;
    std::string gauge_name;          // empty: the module's first gauge
    Rgb panel_colour = 0xFF00FF;     // shows where the gauge is transparent
    std::string install_parameters;  // the install argument is the address of this text
};

class GaugeSession {
public:
    GaugeSession(Simulator& simulator, const SessionSettings& settings);
    ~GaugeSession();
    GaugeSession(const GaugeSession&) = delete;
    GaugeSession& operator=(const GaugeSession&) = delete;

    void run_frame();  // the generate argument is the frame's number, from 0
    const Image& picture() { return panel_.picture(header_); }

    // The key events sent while the gauge handled the event at the point.
    std::vector<KeyEvent> mouse_event(int x, int y, panel::Word event);
    std::int32_t cursor(int x, int y) { return panel_.mouse(header_).cursor(x, y); }
    panel::Word help_id(int x, int y) { return panel_.mouse(header_).help_id(x, y); }

    const GaugeModule& module() const { return *module_; }
    panel::GaugeHeader& header() { return header_; }
    ElementTree& elements() { return panel_.elements(header_); }

private:
    void kill();

    std::unique_ptr<GaugeModule> module_;
    Panel panel_;
    panel::GaugeHeader& header_;
    std::string install_parameters_;
    panel::Word frames_ = 0;
};

}  // namespace gaugehost
