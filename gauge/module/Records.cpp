// The gauge's static records, initialised at build time. The host reads them in
// place and writes its own words into them; the module allocates nothing.
#include "Vandrel.h"

using namespace panel;

namespace vandrel {
namespace {

constexpr Word kBackgroundBitmap = 4096;
constexpr Word kDarkLampBitmap = 8192;
constexpr Word kFuelVariable = 307;
constexpr Word kAutoStartEvent = 66224;
constexpr Word kAutoStartHelp = 44033;
constexpr Word kFuelHelp = 43815;

const char kGaugeName[] = "vandrel";
// Zero-ended lists that form the element tree: the gauge lists the background, and the background
// lists the lamp as its child. The records are defined further down; their extern declarations in
// Vandrel.h let their addresses be used here.
ElementHeader* vandrel_elements[2] = {&background_image.head, nullptr};
ElementHeader* background_children[2] = {&fuel_lamp.head, nullptr};

constexpr MouseRect OpenParent(std::int32_t x, std::int32_t width, std::int32_t height, Word helpId) {
    return {kRectParent, x, 0, width, height, kCursorNone, helpId, 0, 0, nullptr, 0};
}
// Placed at 0, 0 of the parent that encloses it, so under the parent at x 42 it covers x 42 to 78.
// A click either sends keyEvent or runs function; the entry that is not used stays 0 or null.
constexpr MouseRect LeftClickChild(Word keyEvent, MouseFunction function) {
    return {kRectChild, 0, 0, 37, 24, kCursorHand, 0, kMouseLeftSingle, keyEvent, function, 0};
}
constexpr MouseRect closing(Word kind) {
    return {kind, 0, 0, 0, 0, kCursorNone, 0, 0, 0, nullptr, 0};
}

}  // namespace

// The routines must stand in the order of GaugeHeader's fields. Several share one type, so the
// compiler would accept query and draw swapped.
GaugeHeader vandrel_header = {kGaugeHeaderVersion,
                              kGaugeName,
                              vandrel_elements,
                              gauge_query,
                              gauge_install,
                              gauge_initialize,
                              gauge_update,
                              gauge_generate,
                              gauge_draw,
                              gauge_kill,
                              0,
                              100,
                              {}};

// host_image starts as zeros. The host fills its first word during element install, and
// gauge_install then reads the gauge's size through it.
StaticImageElement background_image = {{kElementStaticImage,
                                        kBackgroundBitmap,
                                        0,
                                        0,
                                        {},
                                        &vandrel_header,
                                        0,
                                        background_children,
                                        0,
                                        kImageTransparent | kImageBit14,
                                        0,
                                        0},
                                       {}};

// At 47, 13 the lamp lies exactly over the strip drawn into the background. The callback's 0.0 or
// 1.0 picks one of the two images. fuel_button_click reads the value from this same variable
// record, so lamp and click share one source.
IconElement fuel_lamp = {{kElementIcon,
                          kDarkLampBitmap,
                          47,
                          13,
                          {},
                          &vandrel_header,
                          0,
                          nullptr,
                          0,
                          kImageTransparent | kImageErase | kImageBright,
                          0,
                          0},
                         {kFuelVariable, 0, 0, {0, 0}, {0, 0}},
                         fuel_lamp_cb,
                         0,
                         0,
                         {0, 0},
                         0,
                         2,
                         {}};

// Parents nest like brackets: each button opens a parent, holds one child and closes it. The
// second close in a row ends the whole-gauge parent, and kRectEnd ends the list. Help ids sit on
// the parents, cursor and click on the children.
MouseRect switch_rects[9] = {
    OpenParent(0, 0, 0, 0),  // the whole gauge, sized by the host
    OpenParent(0, 37, 24, kAutoStartHelp),
    LeftClickChild(kAutoStartEvent, nullptr),
    closing(kRectCloseParent),
    OpenParent(42, 37, 24, kFuelHelp),
    LeftClickChild(0, fuel_button_click),
    closing(kRectCloseParent),
    closing(kRectCloseParent),
    closing(kRectEnd),
};

}  // namespace vandrel

extern "C" {

ModuleLinkage<1> Linkage = {
    kModuleId, vandrel::module_init, vandrel::module_deinit, {0, 0, 0}, {&vandrel::vandrel_header, nullptr}};

// The table address is null at build time and must be filled in by the host before a gauge routine
// runs, since Services() dereferences it.
ImportEntry ImportTable[2] = {{kPanelServicesId, nullptr}, {0, nullptr}};
}
