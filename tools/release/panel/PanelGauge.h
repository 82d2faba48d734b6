#pragma once
#include <string>
#include <string_view>

// Placing the vandrel gauge on an aircraft's panel and taking it off again,
// on the text of its panel.cfg, byte for byte.
//
// The gauge goes into the main panel window's section: the [WindowNN] that
// [Window Titles] calls "Main Panel", else [Window00], the simulator's own
// first window. It follows the section's last gaugeNN line and takes the next
// number. Lines end in CRLF, LF or a lone CR; the new line gets the ending of
// the line it follows. Section and key names match without regard to ASCII
// case, and only the first of duplicate sections counts, as the simulator
// reads them. Taking the line off again gives back the text as it was before.
namespace panel_gauge {

enum class Outcome {
    Done,
    NoMainWindow,   // no section for the main panel window
    AlreadyPlaced,  // adding: the section already shows the gauge
    NotFound,       // removing: no such line in the section
};

struct Edit {
    Outcome outcome = Outcome::Done;
    std::string text;     // the new panel.cfg text (when Done)
    std::string section;  // the main panel window's section name, as written
    std::string line;     // the gauge line added or removed, without its ending
};

// Adds "gaugeNN=<gauge>" ("vandrel!vandrel, 600, 20, 79, 24"). A section
// whose gauge line already holds exactly this value is AlreadyPlaced.
Edit AddGauge(std::string_view panel, std::string_view gauge);

// Removes the section's last gauge line whose value is exactly <gauge>, with
// its line ending (or, for the file's last line without one, with the ending
// before it), undoing AddGauge.
Edit RemoveGauge(std::string_view panel, std::string_view gauge);

}  // namespace panel_gauge
