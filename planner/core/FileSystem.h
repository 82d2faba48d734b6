#pragma once
#include <string>

// True for an existing file; a directory of that name does not count.
bool IsRegularFile(const std::string& path);
