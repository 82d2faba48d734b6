// The records and routines of the vandrel gauge module.
#pragma once

#include "PanelInterface.h"

extern "C" {
extern panel::ModuleLinkage<1> Linkage;
extern panel::ImportEntry ImportTable[2];
// The loader's entry, named to the linker as the module's entry point.
int PANEL_CALL vandrel_dll_entry(void* module, unsigned long reason, void* reserved);
}

namespace vandrel {

extern panel::GaugeHeader vandrel_header;
extern panel::StaticImageElement background_image;
extern panel::IconElement fuel_lamp;
extern panel::MouseRect switch_rects[9];

void PANEL_CALL module_init();
void PANEL_CALL module_deinit();

void PANEL_CALL gauge_query();
void PANEL_CALL gauge_install(panel::Word argument);
void PANEL_CALL gauge_initialize();
void PANEL_CALL gauge_update();
void PANEL_CALL gauge_generate(panel::Word argument);
void PANEL_CALL gauge_draw();
void PANEL_CALL gauge_kill();

double PANEL_CALL fuel_lamp_cb(panel::VariableRecord* variable);
panel::Word PANEL_CALL fuel_button_click(panel::PixelPoint* where, panel::Word event);

}  // namespace vandrel
