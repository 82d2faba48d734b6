#pragma once
#include <string>
#include <string_view>
#include <vector>

// Placing the vandrel gauge on an aircraft's panel and taking it off again,
// on the text of its panel.cfg, read as the planner reads its INI files
// (core/IniText.h): byte order marks, UTF-16 files, each line's own ending,
// names without regard to ASCII case. Every byte that is not the gauge's line
// stays as it was.
//
// The gauge goes into the main panel window's section: the [WindowNN] that
// [Window Titles] calls "Main Panel", else [Window00], the simulator's own
// first window; of duplicate sections only the first counts, as the simulator
// reads them. It follows the section's last gaugeNN line and takes the next
// number; the new line gets the ending of the line it follows.
//
// Taking it off finds the line by the gauge it names ("vandrel!vandrel"), in
// any [WindowNN] section, under any number, wherever the pilot moved it, and
// takes out each such line. Where that leaves a gap in the section's numbers
// (the pilot moved the line up and renumbered the others), the lines numbered
// after it move down by one, since the simulator stops reading at the first
// missing number: the numbers taken out that no line keeps close up where a
// kept line follows them directly, each moving every line numbered above it
// down by one. A gap the pilot left stays. Taking off a line just added gives back the text as
// it was.
//
// Numbers of any length count; both take time in proportion to the file's
// length (a sort of each window's numbers aside), whatever it holds.
namespace panel_gauge {

enum class Outcome {
    Done,
    NoMainWindow,   // adding: no section for the main panel window
    AlreadyPlaced,  // adding: a window already shows the gauge
    NotFound,       // removing: no window names the gauge
};

struct Removed {
    std::string section;  // as written in its header
    std::string line;     // without its ending
    int renumbered = 0;   // lines after it numbered down by one to close the gap
};

struct Edit {
    Outcome outcome = Outcome::Done;
    std::string text;              // the new panel.cfg text (when Done)
    std::string section;           // adding: the window's section, as written
    std::string line;              // adding: the line added, or the one showing the gauge already
    std::vector<Removed> removed;  // removing: each line taken out, in order
};

// "vandrel!vandrel" of "vandrel!vandrel, 600, 20, 79, 24": what a gauge line names.
std::string_view GaugeName(std::string_view value);

// Why `value` cannot stand as a gauge line's value, "" when it can: it names
// a gauge as "<file>!<gauge>" and, when `withPlace`, gives its place as two
// to four whole numbers after commas (x, y, width, height); the place is
// checked where given in any case. One line of printable text.
std::string ProblemWithGauge(std::string_view value, bool withPlace);

// On 8-bit INI text. Adds "gaugeNN=<value>".
Edit AddGauge(std::string_view text, std::string_view value);
// Removes every gauge line naming the gauge that <value> names.
Edit RemoveGauge(std::string_view text, std::string_view value);

// The same on a whole file's bytes: a UTF-16 file is read and written in UTF-16.
Edit AddGaugeToFile(std::string_view contents, std::string_view value);
Edit RemoveGaugeFromFile(std::string_view contents, std::string_view value);

}  // namespace panel_gauge
