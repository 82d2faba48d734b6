// The routines the host calls. Each hands the gauge's element list or mouse
// rectangle list to the host's panel Services; none draws or handles input.
#include "Vandrel.h"

using namespace panel;

namespace vandrel {
namespace {

// Read afresh on every call: the host may replace its table at any time.
const PanelServices& Services() {
    return *static_cast<const PanelServices*>(ImportTable[0].table);
}

ElementHeader* FirstElement() {
    return vandrel_header.elements[0];
}

constexpr Word kFuelOnEvent = 65955;
constexpr Word kFuelOffEvent = 65956;

}  // namespace

void PANEL_CALL module_init() {}
void PANEL_CALL module_deinit() {}

void PANEL_CALL gauge_query() {
    Services().element_query(FirstElement());
}

void PANEL_CALL gauge_install(Word argument) {
    Services().element_install(FirstElement(), argument);
    // The host fills the background's first own word during element install;
    // the size that sizes the mouse rectangles sits one word into its record.
    const Word imageRecord = background_image.host_image[0];
    const auto* size = reinterpret_cast<const PixelSize*>(imageRecord + 4);
    Services().mouse_install(switch_rects, &vandrel_header, size);
    Services().mouse_register(switch_rects, &vandrel_header);
}

void PANEL_CALL gauge_initialize() {
    Services().element_initialize(FirstElement());
}
void PANEL_CALL gauge_update() {
    Services().element_update(FirstElement());
}
void PANEL_CALL gauge_generate(Word argument) {
    Services().element_generate(FirstElement(), argument);
}
void PANEL_CALL gauge_draw() {
    Services().element_draw(FirstElement());
}

void PANEL_CALL gauge_kill() {
    Services().mouse_unregister(switch_rects, &vandrel_header);
    Services().element_kill(FirstElement());
}

// The lamp looks at the first word of the value only: green while it is nonzero.
double PANEL_CALL fuel_lamp_cb(VariableRecord* variable) {
    return variable->value[0] != 0 ? 1.0 : 0.0;
}

// The click looks at the whole value as a double, so -0.0 counts as zero.
Word PANEL_CALL fuel_button_click(PixelPoint*, Word) {
    double value;
    __builtin_memcpy(&value, fuel_lamp.variable.value, sizeof value);
    return Services().key_event(value == 0.0 ? kFuelOffEvent : kFuelOnEvent, 0);
}

}  // namespace vandrel

// The loader's entry: nothing to set up or tear down, for any reason.
extern "C" int PANEL_CALL vandrel_dll_entry(void*, unsigned long, void*) {
    return 1;
}
