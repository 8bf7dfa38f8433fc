#pragma once

#include <string>
#include <vector>

namespace jv {
// Parses the command line and runs the chosen mode; returns the exit status.
int RunCommandLine(int argc, char** argv);
}  // namespace jv
