// Lastora.exe: the load planner's forms as real windows.
#include <windows.h>

#include "forms/About.h"
#include "ApplicationWindow.h"
#include "core/Dialogs.h"
#include "FormWindow.h"
#include "forms/MainForm.h"
#include "MessageLoop.h"
#include "NativeDialogs.h"
#include "controls/SpinEdit.h"
#include "forms/StartScreen.h"
#include "forms/WeightS.h"
#include "PeerFactory.h"
#include "RunningMark.h"
#include "system/SystemLibrary.h"
#include "WindowRouting.h"

namespace {

char LocaleDecimalSeparator() {
    char separator[4] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator[0];
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL: the aircraft folder is the program's.
    NarrowDllSearch();
    MarkRunningFolders();
    Application.Title = "Lastora";
    NativeDialogs dialogs;
    NativeShell shell;
    NativeModalLoop modal;
    SetDialogs(&dialogs);
    SetShell(&shell);
    Application.Modal = &modal;
    TSpinEdit::DecimalSeparator = LocaleDecimalSeparator();
    RegisterFormClass();

    // The four windows live, hidden while not shown, until the program ends.
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form5 = new TForm5;
    // The task bar button reads the application's title, not the main caption.
    auto* main = new FormWindow(*Form1, CreateApplicationWindow(Application.Title), MakePeer);
    main->SetMenu(Form1->MainMenu1);
    new FormWindow(*Form2, main->Handle(), MakePeer);
    new FormWindow(*Form3, main->Handle(), MakePeer);
    new FormWindow(*Form5, main->Handle(), MakePeer);

    RunAction([] { Form1->Show(); });
    RunMessageLoop();
    return 0;
}
