// vandrel-panel: places the vandrel gauge on an aircraft's panel and takes it
// off again, for the installer and its uninstaller:
//   vandrel-panel add <panel.cfg> <gauge>      e.g. "vandrel!vandrel, 600, 20, 79, 24"
//   vandrel-panel remove <panel.cfg> <gauge>   every line naming vandrel!vandrel
// Adding first keeps the file as it was, as <panel.cfg>.before-vandrel (never
// overwritten); removing deletes that copy again when the file is back to it.
// Both beside the file itself where <panel.cfg> is a link.
// Short lines on standard output say what happened (the installer shows each
// in its details list, and a failure's in a box); the exit code
// (PanelHelper.h) says it to the installer.
#include <cstdio>
#include <string>

#include "PanelGauge.h"
#include "PanelHelper.h"

namespace {

int Report(const panel_helper::Result& result) {
    std::fputs((result.message + "\n").c_str(), stdout);
    return result.code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "add" && command != "remove")
        return Report({panel_helper::kUsage, "usage: vandrel-panel add|remove <panel.cfg> <gauge>"});
    const bool adding = command == "add";
    const std::string problem = panel_gauge::ProblemWithGauge(argv[3], adding);
    if (!problem.empty()) return Report({panel_helper::kUsage, problem + "\nThe panel is left as it is."});
    return Report(panel_helper::Run(adding, argv[2], argv[3]));
}
