/*
 * Implements the service functions a gauge calls through the services table and routes each call
 * to the right host state. The functions are static and receive no panel, so they find it through
 * active. Serve wraps each of them, and the work goes on to the gauge's ElementTree, its
 * MouseAreas or the simulator. AddGauge must come before the gauge's element and mouse services
 * are called, since GaugeOf throws for a header it does not know.
 */
#include "Panel.h"

#include "HostError.h"

using namespace panel;

namespace gaugehost {

// The picture is kept apart from the tree's frame, so generating a new frame does not change it
// until the gauge draws.
struct Panel::GaugeState {
    GaugeState(const GaugeModule& owner, const Simulator& simulator) : module(owner), elements(owner, simulator) {}
    const GaugeModule& module;
    ElementTree elements;
    MouseAreas mouse;
    Image picture;
};

Panel* Panel::active = nullptr;

Panel::Panel(Simulator& simulator, Rgb panelColour)
    : simulator_(simulator), panelColour_(panelColour), services_(TrappingServiceTable()) {
    if (active) throw HostError("only one panel can be active at a time");
    // Slots not set here keep the entry that TrappingServiceTable gave them.
    services_.Set(0x60, &ElementQuery);
    services_.Set(0x64, &ElementInstall);
    services_.Set(0x68, &ElementInitialize);
    services_.Set(0x6C, &ElementUpdate);
    services_.Set(0x70, &ElementGenerate);
    services_.Set(0x74, &ElementDraw);
    services_.Set(0x7C, &ElementKill);
    services_.Set(0x80, &MouseInstall);
    services_.Set(0x84, &MouseRegister);
    services_.Set(0x88, &MouseUnregister);
    services_.Set(0x90, &KeyEvent);
    // Set last, so a constructor that throws never leaves active pointing at a panel that was not
    // built.
    active = this;
}

Panel::~Panel() {
    active = nullptr;
}

void Panel::AddGauge(GaugeHeader& header, const GaugeModule& module) {
    // Adding the same header again starts it afresh, without its earlier elements, mouse areas and
    // picture.
    gauges_[&header] = std::make_unique<GaugeState>(module, simulator_);
}

Panel::GaugeState& Panel::GaugeOf(const GaugeHeader* header) {
    const auto found = gauges_.find(header);
    if (found == gauges_.end()) throw HostError("a service was called for a gauge header this panel does not hold");
    return *found->second;
}

// Elements name their gauge; one that does not belongs to the only gauge, if there is one.
Panel::GaugeState& Panel::GaugeOf(const ElementHeader* element) {
    if (!element) throw HostError("an element service was called without an element");
    // With two gauges held, an element that names none goes on to the lookup below, which throws
    // for the null header.
    if (!element->gauge && gauges_.size() == 1) return *gauges_.begin()->second;
    return GaugeOf(element->gauge);
}

ElementTree& Panel::Elements(const GaugeHeader& header) {
    return GaugeOf(&header).elements;
}
MouseAreas& Panel::Mouse(const GaugeHeader& header) {
    return GaugeOf(&header).mouse;
}
const Image& Panel::Picture(const GaugeHeader& header) {
    return GaugeOf(&header).picture;
}

void Panel::Fail(const std::string& message) {
    // The first failure is kept, as later ones may only follow from it.
    if (failure_.empty()) failure_ = message;
}

// Services never let an exception reach the gauge's code: they note the
// failure for run() to report once the gauge's routine has returned.
template <typename Action>
void Panel::Serve(Action action) {
    // Without an active panel the service does nothing and notes no failure.
    if (!active) return;
    try {
        action(*active);
    } catch (const std::exception& error) {
        active->Fail(error.what());
    }
}

void PANEL_CALL Panel::ElementQuery(ElementHeader* first) {
    // The lookup is the whole service: it notes a failure when the element's gauge is unknown.
    Serve([&](Panel& panel) { panel.GaugeOf(first); });
}
void PANEL_CALL Panel::ElementInstall(ElementHeader* first, Word) {
    Serve([&](Panel& panel) { panel.GaugeOf(first).elements.Install(first); });
}
void PANEL_CALL Panel::ElementInitialize(ElementHeader* first) {
    // Fills in the variables only; the icons keep the images they show until an update.
    Serve([&](Panel& panel) { panel.GaugeOf(first).elements.RefreshVariables(first); });
}
void PANEL_CALL Panel::ElementUpdate(ElementHeader* first) {
    Serve([&](Panel& panel) { panel.GaugeOf(first).elements.Update(first); });
}
void PANEL_CALL Panel::ElementGenerate(ElementHeader* first, Word) {
    Serve([&](Panel& panel) { panel.GaugeOf(first).elements.Generate(first, panel.panelColour_); });
}
void PANEL_CALL Panel::ElementDraw(ElementHeader* first) {
    Serve([&](Panel& panel) {
        GaugeState& gauge = panel.GaugeOf(first);
        gauge.picture = gauge.elements.Frame();
    });
}
void PANEL_CALL Panel::ElementKill(ElementHeader* first) {
    Serve([&](Panel& panel) { panel.GaugeOf(first).elements.Kill(first); });
}
void PANEL_CALL Panel::MouseInstall(MouseRect* list, GaugeHeader* gauge, const PixelSize* size) {
    Serve([&](Panel& panel) {
        GaugeState& state = panel.GaugeOf(gauge);
        // The check runs before a record is read, so a list that runs off the module's end is
        // noted as a failure instead of being read further.
        state.mouse.Install(list, size, [&](const MouseRect& rect) {
            state.module.CheckInside(&rect, sizeof rect, "a mouse rectangle");
        });
    });
}
void PANEL_CALL Panel::MouseRegister(MouseRect*, GaugeHeader* gauge) {
    Serve([&](Panel& panel) { panel.GaugeOf(gauge).mouse.SetRegistered(true); });
}
void PANEL_CALL Panel::MouseUnregister(MouseRect*, GaugeHeader* gauge) {
    // Only the flag changes, so the rectangles stay laid out and can be registered again without
    // another install.
    Serve([&](Panel& panel) { panel.GaugeOf(gauge).mouse.SetRegistered(false); });
}
Word PANEL_CALL Panel::KeyEvent(Word event, Word value) {
    // The gauge gets this 0 back when the call fails or no panel is active.
    Word result = 0;
    Serve([&](Panel& panel) { result = panel.simulator_.SendKeyEvent(event, value); });
    return result;
}

}  // namespace gaugehost
