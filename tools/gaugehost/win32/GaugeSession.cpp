#include "GaugeSession.h"

using namespace panel;

namespace gaugehost {

GaugeSession::GaugeSession(Simulator& simulator, const SessionSettings& settings)
    : module_(std::make_unique<GaugeModule>(settings.module_path)),
      panel_(simulator, settings.panel_colour),
      header_(module_->gauge(settings.gauge_name)),
      install_parameters_(settings.install_parameters) {
    panel_.add_gauge(header_, *module_);
    module_->bind_panel_services(&panel_.services());
    panel_.run(header_, "query", [&] { header_.query(); });
    try {
        panel_.run(header_, "install", [&] { header_.install(reinterpret_cast<Word>(install_parameters_.c_str())); });
        panel_.run(header_, "initialize", [&] { header_.initialize(); });
    } catch (const HostError&) {
        kill();  // a half-installed gauge is still killed before it is unloaded
        throw;
    }
}

GaugeSession::~GaugeSession() {
    kill();
}

void GaugeSession::kill() {
    try {
        panel_.run(header_, "kill", [&] { header_.kill(); });
    } catch (const HostError&) {
        // Nothing is left to report to once the gauge is going away.
    }
}

void GaugeSession::run_frame() {
    panel_.run(header_, "update", [&] { header_.update(); });
    panel_.run(header_, "generate", [&] { header_.generate(frames_); });
    panel_.run(header_, "draw", [&] { header_.draw(); });
    ++frames_;
}

std::vector<KeyEvent> GaugeSession::mouse_event(int x, int y, Word event) {
    Simulator& simulator = panel_.simulator();
    const std::size_t before = simulator.key_events().size();
    const auto hit = panel_.mouse(header_).handler(x, y, event);
    if (hit) {
        if (hit->rect->key_event) simulator.send_key_event(hit->rect->key_event, 0);
        if (hit->rect->function) {
            module_->check_routine(reinterpret_cast<const void*>(hit->rect->function), "a mouse function");
            PixelPoint inside = hit->inside;
            panel_.run(header_, "mouse function", [&] { hit->rect->function(&inside, event); });
        }
    }
    return {simulator.key_events().begin() + before, simulator.key_events().end()};
}

}  // namespace gaugehost
