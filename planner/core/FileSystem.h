#pragma once
#include <string>

// The planner names its files Windows-style (".\Aircraft.cfg"); elsewhere the
// backslashes become slashes for the system's calls.
std::string NativePath(const std::string& path);

// True for an existing file; a directory of that name does not count.
bool IsRegularFile(const std::string& path);
