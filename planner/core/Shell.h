#pragma once
#include <string>

// Hands a document to the system's shell, which opens it with the associated
// program and returns at once. Parameters and directory are null for none,
// which the shell tells apart from empty text.
class ShellService {
public:
    virtual ~ShellService() = default;
    // False when the shell could not hand it on: no program for the kind of
    // document, a missing file, no memory.
    virtual bool Open(const char* verb, const char* document, const char* parameters, const char* directory) = 0;
    // The full path of a document named from the current folder (".\\x"),
    // for a pilot to find it by hand.
    virtual std::string FullPath(const std::string& document) const = 0;
};

ShellService& Shell();
void SetShell(ShellService* shell);

// The maker's home page, as the about box shows it (without a scheme).
extern const char* const HomePageAddress;

// Both throw PlannerError, for the error box, where the shell fails: a
// failure said as nothing leaves the pilot pressing F1 again and again. The
// box names the manual's full path and the address each on a line of its
// own, with nothing glued to them, for the pilot to copy whole.
void OpenHelpPage();  // ".\LastoraHelp.html"
void OpenHomePage();
