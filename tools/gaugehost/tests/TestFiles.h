// Files the Windows tests use: the modules copied beside the test program,
// and scratch files in the temporary folder.
#pragma once

#include <string>

namespace gaugehost_test {

std::string BesideTestProgram(const std::string& name);
std::string TemporaryFile(const std::string& name, const std::string& contents);

}  // namespace gaugehost_test
