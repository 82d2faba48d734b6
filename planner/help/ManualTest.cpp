// The manual as a reader's browser and a reader see it: every link and picture
// it names is there beside it, every picture kept is shown, and it tells about
// every menu command and every box the program can show.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "forms/MainForm.h"

namespace fs = std::filesystem;

namespace {

const fs::path kHelp = HELP_DIR;

std::string Page() {
    std::ifstream in(kHelp / "LastoraHelp.html", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values of every href and src attribute.
std::vector<std::string> Targets(const std::string& page) {
    static const std::regex attribute(R"((?:href|src)\s*=\s*"([^"]*)\")", std::regex::icase);
    std::vector<std::string> targets;
    for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it)
        targets.push_back((*it)[1]);
    return targets;
}

std::set<std::string> Anchors(const std::string& page) {
    static const std::regex attribute(R"((?:id|name)\s*=\s*"([^"]*)\")", std::regex::icase);
    std::set<std::string> anchors;
    for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it) anchors.insert((*it)[1]);
    return anchors;
}

void ExpectCaptions(const std::vector<TMenuItem>& items, const std::string& page) {
    for (const TMenuItem& item : items) {
        if (item.IsSeparator()) continue;
        std::string caption = item.Caption;
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        EXPECT_NE(page.find(caption), std::string::npos) << "the menu command " << caption;
        ExpectCaptions(item.Items, page);
    }
}

TEST(Manual, LinksAndPicturesAreRelativeAndPresent) {
    const std::string page = Page();
    const auto anchors = Anchors(page);
    const auto targets = Targets(page);
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(target.find(':'), std::string::npos) << "no scheme or drive: the page travels with its folder";
        EXPECT_EQ(target.find('\\'), std::string::npos);
        ASSERT_FALSE(target.empty());
        EXPECT_NE(target.front(), '/');
        const size_t hash = target.find('#');
        const std::string file = target.substr(0, hash);
        if (!file.empty()) {
            EXPECT_TRUE(fs::is_regular_file(kHelp / file));
        }
        if (hash != std::string::npos && file.empty()) {
            EXPECT_EQ(anchors.count(target.substr(hash + 1)), 1u);
        }
    }
}

TEST(Manual, ShowsEveryPictureKeptForIt) {
    const auto targets = Targets(Page());
    const std::set<std::string> named(targets.begin(), targets.end());
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(kHelp / "LastoraHelp")) {
        ++pictures;
        const std::string relative = "LastoraHelp/" + entry.path().filename().string();
        EXPECT_EQ(named.count(relative), 1u) << relative << " is kept but not shown";
    }
    EXPECT_GT(pictures, 0);
}

TEST(Manual, TellsAboutEveryMenuCommandAndBox) {
    const std::string page = Page();
    const TForm1 form;
    ExpectCaptions(form.MainMenu1, page);
    for (const char* text : {
             "Error: Cant find Aircraft.cfg file !!!",
             "Update aircraft configuration file?",
             "Reload aircraft data?",
             "The total weight exceeds the max. permissible takeoff weight! Please correct it!",
             "Unable to write to .\\Aircraft.cfg.",
             "Unable to write to .\\Lastora.cfg.",
             "Value must be between 1 and 2147483647.",
         })
        EXPECT_NE(page.find(text), std::string::npos) << text;
}

}  // namespace
