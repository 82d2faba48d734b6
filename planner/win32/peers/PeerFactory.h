#pragma once
#include <memory>

#include "NativePeer.h"

// The native peer for a control of any kind; nullptr for a kind without one.
std::unique_ptr<ChildWindow> MakePeer(FormWindow& form, TControl& control);
