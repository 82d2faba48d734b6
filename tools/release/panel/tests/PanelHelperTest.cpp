// The helper's answer to the installer when another program changes
// panel.cfg between its look and its change: a change no longer needed is
// declined with its own exit code and words, never taken for a failure.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "PanelHelper.h"

namespace {

const char* const kGauge = "vandrel!vandrel, 600, 20, 79, 24";
const std::string kBare = "[Window00]\r\ngauge00=a!b, 1, 1\r\n";
const std::string kPlaced = kBare + "gauge01=vandrel!vandrel, 5, 5\r\n";

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Meanwhile {
    const char* what;
    bool adding;
    std::string before, meanwhile;  // the file at the helper's look, and as another writer leaves it
    panel_helper::ExitCode code;
    const char* said;
};

TEST(PanelHelper, ChangeMadeUnneededMeanwhileIsDeclinedNotFailed) {
    const Meanwhile cases[] = {
        {"another program placed the gauge", true, kBare, kPlaced, panel_helper::kDeclined,
         "panel.cfg changed meanwhile:\n[Window00] already shows the gauge: gauge01=vandrel!vandrel, 5, 5"},
        {"another program took it out", false, kPlaced, kBare, panel_helper::kDeclined,
         "panel.cfg changed meanwhile:\nNo window of panel.cfg names the gauge: left as it is."},
        {"the main window went", true, kBare, "[Other]\r\n", panel_helper::kNoMainWindow,
         "panel.cfg changed meanwhile:\npanel.cfg has no main panel window"},
    };
    const std::string path = (std::filesystem::temp_directory_path() / ("panel-" + std::to_string(getpid()))).string();
    for (const Meanwhile& test : cases) {
        SCOPED_TRACE(test.what);
        Write(path, test.before);
        const auto result = panel_helper::Run(test.adding, path, kGauge, [&] { Write(path, test.meanwhile); });
        EXPECT_EQ(result.code, test.code);
        EXPECT_EQ(result.message.rfind(test.said, 0), 0u) << result.message;
        EXPECT_EQ(Read(path), test.meanwhile);
        EXPECT_FALSE(std::filesystem::exists(path + ".before-vandrel"));
    }
    // Without another writer the same change goes through.
    Write(path, kBare);
    const auto placed = panel_helper::Run(true, path, kGauge);
    EXPECT_EQ(placed.code, panel_helper::kDone);
    EXPECT_EQ(placed.message, "Added to [Window00]: gauge01=vandrel!vandrel, 600, 20, 79, 24");
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".before-vandrel");
}

}  // namespace
