// The panel system's gauge interface: the records that a gauge module and its
// host share in memory, and the host's panel services table. Every record is a
// run of 32-bit little-endian words with 32-bit addresses, so this header is
// for 32-bit Windows builds only; the static_asserts pin every offset.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the gauge interface is 32-bit");

#define PANEL_CALL __stdcall

namespace panel {

using Word = std::uint32_t;

constexpr Word kModuleId = 0x13;
constexpr Word kGaugeHeaderVersion = 610;
constexpr Word kPanelServicesId = 0x0F;

constexpr Word kElementStaticImage = 0;
constexpr Word kElementIcon = 4;

constexpr Word kImageTransparent = 0x0001;
constexpr Word kImageErase = 0x0002;
constexpr Word kImageBright = 0x0004;
constexpr Word kImageBit14 = 0x4000;

constexpr Word kRectEnd = 0;
constexpr Word kRectParent = 1;
constexpr Word kRectChild = 2;
constexpr Word kRectCloseParent = 3;

constexpr std::int32_t kCursorNone = -1;
constexpr std::int32_t kCursorHand = 5;

// Mouse events, as bits of a rectangle's event mask.
constexpr Word kMouseRightSingle = 0x80000000;
constexpr Word kMouseMiddleSingle = 0x40000000;
constexpr Word kMouseLeftSingle = 0x20000000;

#pragma pack(push, 4)

struct GaugeHeader;
struct ElementHeader;
struct VariableRecord;

struct PixelPoint {
    std::int32_t x;
    std::int32_t y;
};

struct PixelSize {
    std::int32_t width;
    std::int32_t height;
};

using ModuleRoutine = void(PANEL_CALL*)();
using GaugeRoutine = void(PANEL_CALL*)();
using GaugeRoutineWithArg = void(PANEL_CALL*)(Word argument);
using IconCallback = double(PANEL_CALL*)(VariableRecord* variable);
using MouseFunction = Word(PANEL_CALL*)(PixelPoint* where, Word event);

// The exported `Linkage`: six words, then the gauge table, ended by 0.
template <int GaugeCount>
struct ModuleLinkage {
    Word module_id;
    ModuleRoutine init;
    ModuleRoutine deinit;
    Word reserved[3];
    GaugeHeader* gauges[GaugeCount + 1];
};
using ModuleLinkageHead = ModuleLinkage<0>;

// One entry of the exported `ImportTable`; an entry with id 0 ends it.
struct ImportEntry {
    Word id;
    const void* table;
};

struct GaugeHeader {
    Word version;
    const char* name;
    ElementHeader** elements;  // zero-ended; the first is the element tree's root
    GaugeRoutine query;
    GaugeRoutineWithArg install;
    GaugeRoutine initialize;
    GaugeRoutine update;
    GaugeRoutineWithArg generate;
    GaugeRoutine draw;
    GaugeRoutine kill;
    Word reserved_40;
    Word size_mm;
    Word reserved_48[10];
};

// The first 15 words of every element. The host_* words are the host's own.
struct ElementHeader {
    Word kind;
    Word resource;
    std::int32_t x;
    std::int32_t y;
    Word host_16[4];
    GaugeHeader* gauge;
    Word host_36;
    ElementHeader** children;  // zero-ended, or null for none
    Word host_44;
    Word image_flags;
    Word host_52;
    Word host_56;
};

struct StaticImageElement {
    ElementHeader head;
    Word host_image[5];  // the first word: address of the host's image record
};

// The value is read both as a 32-bit integer (its first word) and as a
// 64-bit float, so it is kept as raw words.
struct VariableRecord {
    Word id;
    Word host_4;
    Word host_8;
    Word value[2];
    Word value2[2];
};

struct IconElement {
    ElementHeader head;
    VariableRecord variable;
    IconCallback callback;
    Word host_92;
    Word host_96;
    Word host_100[2];
    Word host_108;
    Word image_count;
    Word host_116[5];
};

struct MouseRect {
    Word kind;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t cursor;
    Word help_id;
    Word event_mask;
    Word key_event;
    MouseFunction function;
    Word reserved;
};

// The host's panel services table, as far as gauges may use it. Entries that
// are not named here are the host's business.
struct PanelServices {
    const void* before_60[24];
    void(PANEL_CALL* element_query)(ElementHeader* first);
    void(PANEL_CALL* element_install)(ElementHeader* first, Word argument);
    void(PANEL_CALL* element_initialize)(ElementHeader* first);
    void(PANEL_CALL* element_update)(ElementHeader* first);
    void(PANEL_CALL* element_generate)(ElementHeader* first, Word argument);
    void(PANEL_CALL* element_draw)(ElementHeader* first);
    const void* entry_78;
    void(PANEL_CALL* element_kill)(ElementHeader* first);
    void(PANEL_CALL* mouse_install)(MouseRect* list, GaugeHeader* gauge, const PixelSize* size);
    void(PANEL_CALL* mouse_register)(MouseRect* list, GaugeHeader* gauge);
    void(PANEL_CALL* mouse_unregister)(MouseRect* list, GaugeHeader* gauge);
    const void* entry_8c;
    Word(PANEL_CALL* key_event)(Word event, Word value);
};

#pragma pack(pop)

static_assert(sizeof(ModuleLinkage<1>) == 32, "");
static_assert(offsetof(ModuleLinkage<1>, gauges) == 24, "");
static_assert(sizeof(ImportEntry) == 8, "");
static_assert(sizeof(GaugeHeader) == 88, "");
static_assert(offsetof(GaugeHeader, kill) == 36, "");
static_assert(offsetof(GaugeHeader, size_mm) == 44, "");
static_assert(sizeof(ElementHeader) == 60, "");
static_assert(offsetof(ElementHeader, gauge) == 32, "");
static_assert(offsetof(ElementHeader, children) == 40, "");
static_assert(offsetof(ElementHeader, image_flags) == 48, "");
static_assert(sizeof(StaticImageElement) == 80, "");
static_assert(sizeof(VariableRecord) == 28, "");
static_assert(offsetof(VariableRecord, value) == 12, "");
static_assert(sizeof(IconElement) == 136, "");
static_assert(offsetof(IconElement, variable) == 60, "");
static_assert(offsetof(IconElement, callback) == 88, "");
static_assert(offsetof(IconElement, host_100) == 100, "");
static_assert(offsetof(IconElement, image_count) == 112, "");
static_assert(sizeof(MouseRect) == 44, "");
static_assert(offsetof(MouseRect, cursor) == 20, "");
static_assert(offsetof(MouseRect, function) == 36, "");
static_assert(offsetof(PanelServices, element_query) == 0x60, "");
static_assert(offsetof(PanelServices, element_kill) == 0x7C, "");
static_assert(offsetof(PanelServices, mouse_install) == 0x80, "");
static_assert(offsetof(PanelServices, mouse_unregister) == 0x88, "");
static_assert(offsetof(PanelServices, key_event) == 0x90, "");

}  // namespace panel
