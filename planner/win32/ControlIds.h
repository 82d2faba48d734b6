#pragma once
#include <string>
#include <vector>

#include "forms/Form.h"
#include "controls/Menu.h"

// Every native control and menu command of the planner gets an ID that
// follows from its form's declaration alone, so the program and its UI tests
// (which build the same forms, windowless) agree on which window is which.

// 100 + the control's place in its form's list; 0 for a control not in it.
int ControlId(const TForm& form, const TControl& control);

// 1000 + the item's place in a depth-first walk of the menu; 0 when missing.
int MenuCommandId(const std::vector<TMenuItem>& menu, const std::string& name);

// The item with that command ID, or nullptr.
const TMenuItem* MenuItemById(const std::vector<TMenuItem>& menu, int id);
