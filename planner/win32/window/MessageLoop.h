#pragma once
#include "forms/Form.h"

// Modal windows wait in a nested message loop while the program's other
// windows are disabled.
class NativeModalLoop : public ModalLoop {
public:
    void Run(TForm& form) override;
};

// Runs the program's message loop until it has been told to end.
void RunMessageLoop();
