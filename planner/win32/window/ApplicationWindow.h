#pragma once
#include <windows.h>

#include <string>

// The application's own window, as the form toolkit has one: never seen
// (no size), captioned with the application's title, it carries the task bar
// button. The main window is owned by it, so minimizing the main window
// minimizes this one, and the task bar button brings the main window back.
HWND CreateApplicationWindow(const std::string& title);

// True for the window made above: the windows it owns minimize through it.
bool IsApplicationWindow(HWND hwnd);
