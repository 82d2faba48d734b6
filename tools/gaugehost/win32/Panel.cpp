#include "Panel.h"

#include "HostError.h"

using namespace panel;

namespace gaugehost {

struct Panel::GaugeState {
    GaugeState(const GaugeModule& owner, const Simulator& simulator) : module(owner), elements(owner, simulator) {}
    const GaugeModule& module;
    ElementTree elements;
    MouseAreas mouse;
    Image picture;
};

Panel* Panel::active_ = nullptr;

Panel::Panel(Simulator& simulator, Rgb panel_colour)
    : simulator_(simulator), panel_colour_(panel_colour), services_(trapping_service_table()) {
    if (active_) throw HostError("only one panel can be active at a time");
    services_.set(0x60, &element_query);
    services_.set(0x64, &element_install);
    services_.set(0x68, &element_initialize);
    services_.set(0x6C, &element_update);
    services_.set(0x70, &element_generate);
    services_.set(0x74, &element_draw);
    services_.set(0x7C, &element_kill);
    services_.set(0x80, &mouse_install);
    services_.set(0x84, &mouse_register);
    services_.set(0x88, &mouse_unregister);
    services_.set(0x90, &key_event);
    active_ = this;
}

Panel::~Panel() {
    active_ = nullptr;
}

void Panel::add_gauge(GaugeHeader& header, const GaugeModule& module) {
    gauges_[&header] = std::make_unique<GaugeState>(module, simulator_);
}

Panel::GaugeState& Panel::gauge_of(const GaugeHeader* header) {
    const auto found = gauges_.find(header);
    if (found == gauges_.end()) throw HostError("a service was called for a gauge header this panel does not hold");
    return *found->second;
}

// Elements name their gauge; one that does not belongs to the only gauge, if there is one.
Panel::GaugeState& Panel::gauge_of(const ElementHeader* element) {
    if (!element) throw HostError("an element service was called without an element");
    if (!element->gauge && gauges_.size() == 1) return *gauges_.begin()->second;
    return gauge_of(element->gauge);
}

ElementTree& Panel::elements(const GaugeHeader& header) {
    return gauge_of(&header).elements;
}
MouseAreas& Panel::mouse(const GaugeHeader& header) {
    return gauge_of(&header).mouse;
}
const Image& Panel::picture(const GaugeHeader& header) {
    return gauge_of(&header).picture;
}

void Panel::fail(const std::string& message) {
    if (failure_.empty()) failure_ = message;
}

// Services never let an exception reach the gauge's code: they note the
// failure for run() to report once the gauge's routine has returned.
template <typename Action>
void Panel::serve(Action action) {
    if (!active_) return;
    try {
        action(*active_);
    } catch (const std::exception& error) {
        active_->fail(error.what());
    }
}

void PANEL_CALL Panel::element_query(ElementHeader* first) {
    serve([&](Panel& panel) { panel.gauge_of(first); });
}
void PANEL_CALL Panel::element_install(ElementHeader* first, Word) {
    serve([&](Panel& panel) { panel.gauge_of(first).elements.install(first); });
}
void PANEL_CALL Panel::element_initialize(ElementHeader* first) {
    serve([&](Panel& panel) { panel.gauge_of(first).elements.refresh_variables(first); });
}
void PANEL_CALL Panel::element_update(ElementHeader* first) {
    serve([&](Panel& panel) { panel.gauge_of(first).elements.update(first); });
}
void PANEL_CALL Panel::element_generate(ElementHeader* first, Word) {
    serve([&](Panel& panel) { panel.gauge_of(first).elements.generate(first, panel.panel_colour_); });
}
void PANEL_CALL Panel::element_draw(ElementHeader* first) {
    serve([&](Panel& panel) {
        GaugeState& gauge = panel.gauge_of(first);
        gauge.picture = gauge.elements.frame();
    });
}
void PANEL_CALL Panel::element_kill(ElementHeader* first) {
    serve([&](Panel& panel) { panel.gauge_of(first).elements.kill(first); });
}
void PANEL_CALL Panel::mouse_install(MouseRect* list, GaugeHeader* gauge, const PixelSize* size) {
    serve([&](Panel& panel) {
        GaugeState& state = panel.gauge_of(gauge);
        state.mouse.install(list, size, [&](const MouseRect& rect) {
            state.module.check_inside(&rect, sizeof rect, "a mouse rectangle");
        });
    });
}
void PANEL_CALL Panel::mouse_register(MouseRect*, GaugeHeader* gauge) {
    serve([&](Panel& panel) { panel.gauge_of(gauge).mouse.set_registered(true); });
}
void PANEL_CALL Panel::mouse_unregister(MouseRect*, GaugeHeader* gauge) {
    serve([&](Panel& panel) { panel.gauge_of(gauge).mouse.set_registered(false); });
}
Word PANEL_CALL Panel::key_event(Word event, Word value) {
    Word result = 0;
    serve([&](Panel& panel) { result = panel.simulator_.send_key_event(event, value); });
    return result;
}

}  // namespace gaugehost
