// The host's panel system: the panel services table that gauges call, and
// what those services keep for each gauge (its elements, its mouse rectangles,
// its last drawn picture). One panel is active at a time; the services reach
// it through a static pointer, as they carry no context of their own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ElementTree.h"
#include "HostError.h"
#include "GaugeModule.h"
#include "MouseAreas.h"
#include "RoutineFaults.h"
#include "ServiceTable.h"
#include "Simulator.h"

namespace gaugehost {

class Panel {
public:
    Panel(Simulator& simulator, Rgb panelColour);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const ServiceTable& Services() const { return services_; }
    Simulator& Variables() { return simulator_; }

    void AddGauge(panel::GaugeHeader& header, const GaugeModule& module);
    ElementTree& Elements(const panel::GaugeHeader& header);
    MouseAreas& Mouse(const panel::GaugeHeader& header);
    const Image& Picture(const panel::GaugeHeader& header);

    // Runs one of a gauge's routines; a service that failed during it is
    // reported afterwards, as a HostError naming the routine.
    template <typename Routine>
    void Run(const panel::GaugeHeader& header, const char* routineName, Routine routine) {
        failure_.clear();
        {
            const RunningRoutine running("gauge '" + GaugeName(header) + "', routine '" + routineName + "'");
            routine();
        }
        if (!failure_.empty()) throw HostError("gauge '" + GaugeName(header) + "', " + routineName + ": " + failure_);
    }

private:
    struct GaugeState;
    GaugeState& GaugeOf(const panel::GaugeHeader* header);
    GaugeState& GaugeOf(const panel::ElementHeader* element);
    void Fail(const std::string& message);

    template <typename Action>
    static void Serve(Action action);

    static void PANEL_CALL ElementQuery(panel::ElementHeader* first);
    static void PANEL_CALL ElementInstall(panel::ElementHeader* first, panel::Word argument);
    static void PANEL_CALL ElementInitialize(panel::ElementHeader* first);
    static void PANEL_CALL ElementUpdate(panel::ElementHeader* first);
    static void PANEL_CALL ElementGenerate(panel::ElementHeader* first, panel::Word argument);
    static void PANEL_CALL ElementDraw(panel::ElementHeader* first);
    static void PANEL_CALL ElementKill(panel::ElementHeader* first);
    static void PANEL_CALL MouseInstall(panel::MouseRect* list, panel::GaugeHeader* gauge,
                                        const panel::PixelSize* size);
    static void PANEL_CALL MouseRegister(panel::MouseRect* list, panel::GaugeHeader* gauge);
    static void PANEL_CALL MouseUnregister(panel::MouseRect* list, panel::GaugeHeader* gauge);
    static panel::Word PANEL_CALL KeyEvent(panel::Word event, panel::Word value);

    static Panel* active;

    Simulator& simulator_;
    Rgb panelColour_;
    ServiceTable services_;
    std::map<const panel::GaugeHeader*, std::unique_ptr<GaugeState>> gauges_;
    std::string failure_;
};

}  // namespace gaugehost
