/*
 * Takes one gauge through its life, with each call into its main routines going through
 * Panel::Run. The constructor leaves the gauge ready for frames, RunFrame and MouseEvent then act
 * on the same panel, and the destructor kills the gauge while its module is still loaded.
 */
#include "GaugeSession.h"

using namespace panel;

namespace gaugehost {

// module_ is declared before panel_ and so is destroyed after it; the panel's state and header_
// both refer into the module.
GaugeSession::GaugeSession(Simulator& simulator, const SessionSettings& settings)
    : module_(std::make_unique<GaugeModule>(settings.modulePath)),
      panel_(simulator, settings.panelColour),
      header_(module_->Gauge(settings.gaugeName)),
      installParameters_(settings.installParameters) {
    panel_.AddGauge(header_, *module_);
    // Bound before the first routine runs, because the gauge reaches the panel through this table.
    module_->BindPanelServices(&panel_.Services());
    panel_.Run(header_, "query", [&] { header_.query(); });
    try {
        panel_.Run(header_, "install", [&] { header_.install(reinterpret_cast<Word>(installParameters_.c_str())); });
        panel_.Run(header_, "initialize", [&] { header_.initialize(); });
    } catch (const HostError&) {
        Kill();  // a half-installed gauge is still killed before it is unloaded
        throw;
    }
}

GaugeSession::~GaugeSession() {
    Kill();
}

void GaugeSession::Kill() {
    try {
        panel_.Run(header_, "kill", [&] { header_.kill(); });
    } catch (const HostError&) {
        // Nothing is left to report to once the gauge is going away.
    }
}

void GaugeSession::RunFrame() {
    panel_.Run(header_, "update", [&] { header_.update(); });
    panel_.Run(header_, "generate", [&] { header_.generate(frames_); });
    panel_.Run(header_, "draw", [&] { header_.draw(); });
    ++frames_;
}

std::vector<KeyEvent> GaugeSession::MouseEvent(int x, int y, Word event) {
    Simulator& simulator = panel_.Variables();
    const std::size_t before = simulator.KeyEvents().size();
    const auto hit = panel_.Mouse(header_).Handler(x, y, event);
    if (hit) {
        // A rectangle may have both a key event and a function; the key event goes out first.
        if (hit->rect->key_event) simulator.SendKeyEvent(hit->rect->key_event, 0);
        if (hit->rect->function) {
            module_->CheckRoutine(reinterpret_cast<const void*>(hit->rect->function), "a mouse function");
            PixelPoint inside = hit->inside;
            panel_.Run(header_, "mouse function", [&] { hit->rect->function(&inside, event); });
        }
    }
    // Events past the old count were sent during this call, by the rectangle or by its function.
    return {simulator.KeyEvents().begin() + before, simulator.KeyEvents().end()};
}

}  // namespace gaugehost
