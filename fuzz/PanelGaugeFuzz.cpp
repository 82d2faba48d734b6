// Places the vandrel gauge line on any panel.cfg and takes it off again: the
// file comes back byte for byte, and taking it off finds the one line added
// and renumbers nothing; taking it off any file leaves no line naming it.
// Input: the file's bytes (UTF-16 included).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PanelGauge.h"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t size) {
    std::fprintf(stderr, "%s, in %zu bytes of panel.cfg\n", what, size);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view panel(reinterpret_cast<const char*>(data), size);
    const std::string_view gauge = "vandrel!vandrel, 600, 20, 79, 24";
    // Taking the gauge off whatever the file holds takes every line naming
    // it: nothing is found a second time.
    const auto cleared = panel_gauge::RemoveGaugeFromFile(panel, gauge);
    if (cleared.outcome == panel_gauge::Outcome::Done &&
        panel_gauge::RemoveGaugeFromFile(cleared.text, gauge).outcome != panel_gauge::Outcome::NotFound)
        Fail("a line naming the gauge is left after taking it off", size);
    const auto added = panel_gauge::AddGaugeToFile(panel, gauge);
    if (added.outcome != panel_gauge::Outcome::Done) return 0;
    if (panel_gauge::AddGaugeToFile(added.text, gauge).outcome != panel_gauge::Outcome::AlreadyPlaced)
        Fail("the added line is not seen as placed", size);
    const auto removed = panel_gauge::RemoveGaugeFromFile(added.text, gauge);
    if (removed.outcome != panel_gauge::Outcome::Done || removed.removed.size() != 1)
        Fail("the added line is not found once", size);
    if (removed.removed[0].line != added.line || removed.removed[0].renumbered != 0)
        Fail("another line was taken out or renumbered", size);
    if (removed.text != panel) Fail("the panel did not come back byte for byte", size);
    return 0;
}
