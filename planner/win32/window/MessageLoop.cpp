#include "MessageLoop.h"

#include <windows.h>

#include "FormWindow.h"

namespace {

bool IsKey(const MSG& msg) {
    return msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
}

// The main menu's shortcuts work from anywhere in their window, and the
// keyboard moves between the controls as in a dialog. A key never reaches a
// control that the user cannot see: the focus leaves it for the window, and
// a key already on its way goes to the window instead.
void Deliver(MSG& msg) {
    HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (FormWindow* form = FormWindow::ForHandle(top)) {
        if (IsKey(msg)) {
            form->Focus().KeepReachable();
            if (msg.hwnd != top && !IsWindowVisible(msg.hwnd)) msg.hwnd = top;
        }
        if (form->Accelerators() && IsWindowEnabled(top) && TranslateAcceleratorA(top, form->Accelerators(), &msg))
            return;
        if (IsDialogMessageA(top, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

// False once the system asked the program to quit.
bool DeliverNext() {
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
        PostQuitMessage(0);
        return false;
    }
    Deliver(msg);
    return true;
}

}  // namespace

void NativeModalLoop::Run(TForm& form) {
    FormWindow* window = FormWindow::Of(form);
    if (window) window->BeginModal();
    while (form.Visible() && DeliverNext()) {
    }
    if (window) window->EndModal();
}

void RunMessageLoop() {
    while (!Application.Terminated && DeliverNext()) {
    }
}
