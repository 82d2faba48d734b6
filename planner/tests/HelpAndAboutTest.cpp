#include "PlannerHarness.h"
#include "core/Shell.h"

namespace {

class RecordingShell : public ShellService {
public:
    std::vector<std::string> opened;  // "verb document | parameters | directory"

    void Open(const char* verb, const char* document, const char* parameters, const char* directory) override {
        opened.push_back(std::string(verb) + " " + document + " | " + Shown(parameters) + " | " + Shown(directory));
    }

private:
    static std::string Shown(const char* text) { return text ? "'" + std::string(text) + "'" : "none"; }
};

class HelpAndAboutTest : public PlannerTest {
protected:
    void SetUp() override {
        PlannerTest::SetUp();
        SetShell(&shell);
        SetAircraft("[WEIGHT_AND_BALANCE]\r\n");
        Start();
    }
    void TearDown() override {
        SetShell(nullptr);
        PlannerTest::TearDown();
    }

    RecordingShell shell;
};

const char* const kHelp = "open .\\LastoraHelp.html | none | none";
const char* const kHomePage = "Open http://www.havrin-simulations.example | '' | ''";

// No help page in the folder: the shell has its say, the planner none.
TEST_F(HelpAndAboutTest, MenuCommandsHandTheDocumentsToTheShell) {
    Do([] { Form1->Lastorahelp1Click(); });
    Do([] { Form1->HavrinHomePage1Click(); });
    EXPECT_EQ(shell.opened, (std::vector<std::string>{kHelp, kHomePage}));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(LoadPlan.Modified);
}

TEST_F(HelpAndAboutTest, AboutBoxLinkOpensTheHomePageAndStaysOpen) {
    bool openAfterLink = false;
    modal.script = [&](TForm& form) {
        ASSERT_EQ(&form, Form3);
        EXPECT_EQ(Form3->Label6.Caption(), "www.havrin-simulations.example");
        Form3->Label6.Click();
        openAfterLink = Form3->Visible();
        Form3->Button1.Click();
    };
    Do([] { Form1->About1Click(); });
    EXPECT_TRUE(openAfterLink);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(shell.opened, std::vector<std::string>{kHomePage});
}

}  // namespace
