#include "PlannerHarness.h"
#include "core/Shell.h"

namespace {

class RecordingShell : public ShellService {
public:
    std::vector<std::string> opened;  // "verb document | parameters | directory"
    bool succeeds = true;             // false: as Windows with no program for the document

    bool Open(const char* verb, const char* document, const char* parameters, const char* directory) override {
        opened.push_back(std::string(verb) + " " + document + " | " + Shown(parameters) + " | " + Shown(directory));
        return succeeds;
    }
    // As Windows resolves it in an aircraft folder.
    std::string FullPath(const std::string& document) const override {
        return "C:\\FS2002\\Aircraft\\Orvanta" + document.substr(1);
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

// No program for web pages: each command says in the error box what could
// not be opened and where it is, the manual by its full path as the shell
// resolves it; the about box stays open behind its box.
TEST_F(HelpAndAboutTest, ShellFailuresAreSaidInTheErrorBox) {
    shell.succeeds = false;
    Do([] { Form1->Lastorahelp1Click(); });
    Do([] { Form1->HavrinHomePage1Click(); });
    bool openAfterLink = false;
    modal.script = [&](TForm&) {
        RunAction([] { Form3->Label6.Click(); });  // as the label's window runs it
        openAfterLink = Form3->Visible();
    };
    Do([] { Form1->About1Click(); });
    // The path and the address each on a line of its own, the full stop
    // the box adds on the sentence after them.
    const std::string help =
        "error: Unable to open the manual, which stands beside Lastora.exe in the aircraft's folder:\n\n"
        "C:\\FS2002\\Aircraft\\Orvanta\\LastoraHelp.html\n\nOpen that file with a web browser.";
    const std::string homePage =
        "error: Unable to open the home page:\n\nhttp://www.havrin-simulations.example\n\nOpen that address with a web "
        "browser.";
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{help, homePage, homePage}));
    EXPECT_TRUE(openAfterLink);
    EXPECT_EQ(shell.opened, (std::vector<std::string>{kHelp, kHomePage, kHomePage}));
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
