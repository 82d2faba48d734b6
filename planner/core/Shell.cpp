#include "Shell.h"

const char* const HomePageAddress = "www.havrin-simulations.example";

namespace {
class NoShell : public ShellService {
public:
    void Open(const char*, const char*, const char*, const char*) override {}
};
NoShell none;
ShellService* current = &none;
}  // namespace

ShellService& Shell() {
    return *current;
}
void SetShell(ShellService* shell) {
    current = shell ? shell : &none;
}

void OpenHelpPage() {
    Shell().Open("open", ".\\LastoraHelp.html", nullptr, nullptr);
}
void OpenHomePage() {
    Shell().Open("Open", (std::string("http://") + HomePageAddress).c_str(), "", "");
}
