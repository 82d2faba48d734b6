#include "PanelHelper.h"

#include <cstdint>

#include "PanelGauge.h"
#include "safewrite/SafeWrite.h"

namespace panel_helper {
namespace {

const uint64_t kSizeLimit = 16 << 20;
const char* const kOriginalSuffix = ".before-vandrel";

Result Report(ExitCode code, const std::string& message) {
    return {code, message};
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Why the file could not be changed and what the pilot can do, in lines short
// enough for the installer's details list.
std::string Refusal(bool adding, const std::string& path, safe_write::Failure failure) {
    std::string reason, then;
    switch (failure) {
        case safe_write::Failure::InUse:
            reason = "Another program holds it open (the simulator?).", then = "Close it, then ";
            break;
        case safe_write::Failure::MayNotChange:
            reason = "It is read-only, or its folder may not be changed.", then = "Clear its read-only mark, then ";
            break;
        case safe_write::Failure::PathTooLong:
            reason = "Its folder's path is too long for Windows.";
            break;
        case safe_write::Failure::DiskFull:
            reason = "The disk is full.", then = "Make room on it, then ";
            break;
        case safe_write::Failure::TooLarge:
            reason = "It is too large to be a panel.cfg.";
            break;
        default:
            reason = "Windows refused the change.";
            break;
    }
    std::string remedy = adding ? "run Setup again, or place the gauge by hand\n(panel.cfg-snippet.txt says how)."
                                : "take out the line naming vandrel!vandrel by hand.";
    if (then.empty()) remedy[0] = static_cast<char>(remedy[0] - 'a' + 'A');
    return "panel.cfg could not be changed, in\n" + FolderOf(path) + "\n" + reason + "\n" + then + remedy;
}

std::string Removal(const panel_gauge::Edit& edit) {
    std::string text;
    if (edit.removed.size() > 1)
        text += "The gauge stood in " + std::to_string(edit.removed.size()) + " places: each is taken out.\n";
    for (const auto& removed : edit.removed) {
        text += "Removed from [" + removed.section + "]: " + removed.line + "\n";
        if (removed.renumbered > 0)
            text += "[" + removed.section + "]: " + std::to_string(removed.renumbered) +
                    " gauge lines after it numbered down by one.\n";
    }
    text.pop_back();
    return text;
}

panel_gauge::Edit Edited(bool adding, const std::string& contents, const std::string& gauge) {
    return adding ? panel_gauge::AddGaugeToFile(contents, gauge) : panel_gauge::RemoveGaugeFromFile(contents, gauge);
}

// Why the file could not be read, as far as we can tell.
std::string Unreadable(const std::string& path) {
    safe_write::FileStamp stamp;
    const auto status = safe_write::StampOf(path, stamp);
    std::string reason = "Windows refused to read it.";
    if (status == safe_write::Status::Failed)
        reason = "It is no plain file.";
    else if (stamp.size > kSizeLimit)
        reason = "It holds " + std::to_string(stamp.size >> 20) + " MB, more than any panel (at most " +
                 std::to_string(kSizeLimit >> 20) + " MB are read).";
    return "panel.cfg could not be read, in\n" + FolderOf(path) + "\n" + reason + "\nThe panel is left as it is.";
}

// What the panel needs, or needed no more: `meanwhile` is the start of the
// line for a file that changed while the helper worked on it.
Result Unneeded(const panel_gauge::Edit& edit, const std::string& meanwhile) {
    switch (edit.outcome) {
        case panel_gauge::Outcome::NoMainWindow:
            return Report(kNoMainWindow, meanwhile +
                                             "panel.cfg has no main panel window\n(no [WindowNN] that [Window "
                                             "Titles] calls \"Main Panel\",\nand no [Window00]): the panel is left "
                                             "as it is.");
        case panel_gauge::Outcome::AlreadyPlaced:
            return Report(meanwhile.empty() ? kUnchanged : kDeclined,
                          meanwhile + "[" + edit.section + "] already shows the gauge: " + edit.line);
        case panel_gauge::Outcome::NotFound:
            return Report(meanwhile.empty() ? kUnchanged : kDeclined,
                          meanwhile + "No window of panel.cfg names the gauge: left as it is.");
        case panel_gauge::Outcome::Done:
            break;
    }
    return Report(kDone, "");
}

}  // namespace

Result Run(bool adding, const std::string& path, const std::string& gauge, const std::function<void()>& meanwhile) {
    std::string current;
    safe_write::FileStamp stamp;
    const auto status = safe_write::ReadAll(path, kSizeLimit, current, stamp);
    if (status == safe_write::Status::Missing) return Report(kNoPanel, "No " + path + ": the panel is left as it is.");
    if (status != safe_write::Status::Ok) return Report(kFailed, Unreadable(path));

    // What there is to do, told before trying to write: a panel that needs
    // no change needs no write permission either.
    panel_gauge::Edit edit = Edited(adding, current, gauge);
    if (edit.outcome != panel_gauge::Outcome::Done) return Unneeded(edit, "");
    if (meanwhile) meanwhile();

    safe_write::Update update;
    update.sizeLimit = kSizeLimit;
    // The copy kept before adding is only worth keeping while it differs.
    (adding ? update.originalCopySuffix : update.sameCopySuffixToDrop) = kOriginalSuffix;
    // The change starts from the file as it is under the writers' lock; one
    // that another writer made unneeded meanwhile is declined, not failed.
    bool declined = false;
    update.change = [&](const std::string& now, std::string& changed) {
        edit = Edited(adding, now, gauge);
        changed = edit.text;
        declined = edit.outcome != panel_gauge::Outcome::Done;
        return !declined;
    };
    safe_write::FileStamp written;
    const auto failure = safe_write::UpdateFile(path, update, written);
    if (declined) return Unneeded(edit, "panel.cfg changed meanwhile:\n");
    if (failure != safe_write::Failure::None) return Report(kFailed, Refusal(adding, path, failure));

    if (adding) return Report(kDone, "Added to [" + edit.section + "]: " + edit.line);
    return Report(kDone, Removal(edit));
}

}  // namespace panel_helper
