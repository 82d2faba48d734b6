#include "Shell.h"

#include "PlannerError.h"

const char* const HomePageAddress = "www.havrin-simulations.example";

namespace {
class NoShell : public ShellService {
public:
    bool Open(const char*, const char*, const char*, const char*) override { return true; }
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
    if (Shell().Open("open", ".\\LastoraHelp.html", nullptr, nullptr)) return;
    throw PlannerError(
        "Unable to open the manual, LastoraHelp.html.\nIt stands beside Lastora.exe in the aircraft's folder: open it "
        "with a web browser");
}

void OpenHomePage() {
    const std::string address = std::string("http://") + HomePageAddress;
    if (Shell().Open("Open", address.c_str(), "", "")) return;
    throw PlannerError("Unable to open the home page, " + address + ".\nOpen that address with a web browser");
}
