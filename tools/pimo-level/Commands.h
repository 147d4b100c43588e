#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pimo::tool {

// Exit codes: 0 done, 1 bad input (a file that cannot be read or written, bad
// JSON, a level the editor refuses, errors found by check), 2 bad arguments.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

// Runs one command line (without the program name); output and messages go to
// the two streams, files are written atomically.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pimo::tool
