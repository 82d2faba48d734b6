// Loads msimg32.dll and oleacc.dll by their bare names, as Windows' default
// search does: started in a folder holding planted copies, it shows that the
// setup would catch a program taking them.
#include <windows.h>

int main() {
    LoadLibraryW(L"msimg32.dll");
    LoadLibraryW(L"oleacc.dll");
    return 0;
}
