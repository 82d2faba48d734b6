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
    Panel(Simulator& simulator, Rgb panel_colour);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const ServiceTable& services() const { return services_; }
    Simulator& simulator() { return simulator_; }

    void add_gauge(panel::GaugeHeader& header, const GaugeModule& module);
    ElementTree& elements(const panel::GaugeHeader& header);
    MouseAreas& mouse(const panel::GaugeHeader& header);
    const Image& picture(const panel::GaugeHeader& header);

    // Runs one of a gauge's routines; a service that failed during it is
    // reported afterwards, as a HostError naming the routine.
    template <typename Routine>
    void run(const panel::GaugeHeader& header, const char* routine_name, Routine routine) {
        failure_.clear();
        {
            const RunningRoutine running("gauge '" + gauge_name(header) + "', routine '" + routine_name + "'");
            routine();
        }
        if (!failure_.empty()) throw HostError("gauge '" + gauge_name(header) + "', " + routine_name + ": " + failure_);
    }

private:
    struct GaugeState;
    GaugeState& gauge_of(const panel::GaugeHeader* header);
    GaugeState& gauge_of(const panel::ElementHeader* element);
    void fail(const std::string& message);

    template <typename Action>
    static void serve(Action action);

    static void PANEL_CALL element_query(panel::ElementHeader* first);
    static void PANEL_CALL element_install(panel::ElementHeader* first, panel::Word argument);
    static void PANEL_CALL element_initialize(panel::ElementHeader* first);
    static void PANEL_CALL element_update(panel::ElementHeader* first);
    static void PANEL_CALL element_generate(panel::ElementHeader* first, panel::Word argument);
    static void PANEL_CALL element_draw(panel::ElementHeader* first);
    static void PANEL_CALL element_kill(panel::ElementHeader* first);
    static void PANEL_CALL mouse_install(panel::MouseRect* list, panel::GaugeHeader* gauge,
                                         const panel::PixelSize* size);
    static void PANEL_CALL mouse_register(panel::MouseRect* list, panel::GaugeHeader* gauge);
    static void PANEL_CALL mouse_unregister(panel::MouseRect* list, panel::GaugeHeader* gauge);
    static panel::Word PANEL_CALL key_event(panel::Word event, panel::Word value);

    static Panel* active_;

    Simulator& simulator_;
    Rgb panel_colour_;
    ServiceTable services_;
    std::map<const panel::GaugeHeader*, std::unique_ptr<GaugeState>> gauges_;
    std::string failure_;
};

}  // namespace gaugehost
