#include "Shell.h"

#include "PlannerError.h"

const char* const HomePageAddress = "www.havrin-simulations.example";

namespace {
class NoShell : public ShellService {
public:
    bool Open(const char*, const char*, const char*, const char*) override { return true; }
    std::string FullPath(const std::string& document) const override { return document; }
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

// The error box ends its text with a full stop: the last line is a sentence.
void OpenHelpPage() {
    const char* const manual = ".\\LastoraHelp.html";
    if (Shell().Open("open", manual, nullptr, nullptr)) return;
    throw PlannerError("Unable to open the manual, which stands beside Lastora.exe in the aircraft's folder:\n\n" +
                       Shell().FullPath(manual) + "\n\nOpen that file with a web browser");
}

void OpenHomePage() {
    const std::string address = std::string("http://") + HomePageAddress;
    if (Shell().Open("Open", address.c_str(), "", "")) return;
    throw PlannerError("Unable to open the home page:\n\n" + address + "\n\nOpen that address with a web browser");
}
