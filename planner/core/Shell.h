#pragma once
#include <string>

// Hands a document to the system's shell, which opens it with the associated
// program and returns at once; its result is not examined. Parameters and
// directory are null for none, which the shell tells apart from empty text.
class ShellService {
public:
    virtual ~ShellService() = default;
    virtual void Open(const char* verb, const char* document, const char* parameters, const char* directory) = 0;
};

ShellService& Shell();
void SetShell(ShellService* shell);

// The maker's home page, as the about box shows it (without a scheme).
extern const char* const HomePageAddress;

void OpenHelpPage();  // ".\LastoraHelp.html"
void OpenHomePage();
