// vandrel-panel: places the vandrel gauge on an aircraft's panel and takes it
// off again, for the installer and its uninstaller:
//   vandrel-panel add <panel.cfg> <gauge>      e.g. "vandrel!vandrel, 600, 20, 79, 24"
//   vandrel-panel remove <panel.cfg> <gauge>
// Adding first keeps the file as it was, as <panel.cfg>.before-vandrel (never
// overwritten); removing deletes that copy again when the file is back to it.
// One line on standard output says what happened; the exit code says it to
// the installer.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "PanelGauge.h"
#include "core/AtomicFile.h"

namespace {

const int kDone = 0, kFailed = 1, kUsage = 2, kNoPanel = 3, kNoMainWindow = 4, kUnchanged = 5;
const uint64_t kSizeLimit = 16 << 20;
const char* const kOriginalSuffix = ".before-vandrel";

int Report(int code, const std::string& message) {
    std::fputs((message + "\n").c_str(), stdout);
    return code;
}

int Run(bool adding, const std::string& path, const std::string& gauge) {
    std::string current;
    atomic_file::FileStamp stamp;
    const auto status = atomic_file::ReadAll(path, kSizeLimit, current, stamp);
    if (status == atomic_file::Status::Missing) return Report(kNoPanel, "no " + path + ": the panel is left as it is");
    if (status != atomic_file::Status::Ok) return Report(kFailed, "cannot read " + path);

    panel_gauge::Edit edit;
    atomic_file::Update update;
    update.sizeLimit = kSizeLimit;
    if (adding) update.originalCopySuffix = kOriginalSuffix;
    update.change = [&](const std::string& now, std::string& changed) {
        edit = adding ? panel_gauge::AddGauge(now, gauge) : panel_gauge::RemoveGauge(now, gauge);
        changed = edit.text;
        return edit.outcome == panel_gauge::Outcome::Done;
    };
    atomic_file::FileStamp written;
    const bool ok = atomic_file::UpdateFile(path, update, written) == atomic_file::Failure::None;
    switch (edit.outcome) {
        case panel_gauge::Outcome::NoMainWindow:
            return Report(kNoMainWindow, path + " has no main panel window ([Window00]): the panel is left as it is");
        case panel_gauge::Outcome::AlreadyPlaced:
            return Report(kUnchanged, "[" + edit.section + "] already shows the gauge: " + edit.line);
        case panel_gauge::Outcome::NotFound:
            return Report(kUnchanged, "[" + edit.section + "] no longer holds the gauge line: left as it is");
        case panel_gauge::Outcome::Done:
            break;
    }
    if (!ok) return Report(kFailed, "cannot write " + path);

    if (!adding) {
        // The copy kept before adding is only worth keeping while it differs.
        const std::string copyPath = path + kOriginalSuffix;
        std::string copy;
        atomic_file::FileStamp copyStamp;
        if (atomic_file::ReadAll(copyPath, kSizeLimit, copy, copyStamp) == atomic_file::Status::Ok && copy == edit.text)
            DeleteFileA(copyPath.c_str());
    }
    return Report(kDone, (adding ? "added to [" : "removed from [") + edit.section + "]: " + edit.line);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "add" && command != "remove")
        return Report(kUsage, "usage: vandrel-panel add|remove <panel.cfg> <gauge>");
    return Run(command == "add", argv[2], argv[3]);
}
