#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pimo::tool {

// Exit codes of diff, as diff(1) has them.
constexpr int kDiffSame = 0;
constexpr int kDiffDiffer = 1;
constexpr int kDiffTrouble = 2;

// pimo-level diff [--stat] A B
// pimo-level diff [--stat] --git PATH OLD OLD-HEX OLD-MODE NEW NEW-HEX NEW-MODE
//   (git's external diff driver: a header line, and 0 whenever both files
//   were read, since git stops at any other status)
// `args` starts with "diff".
int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pimo::tool
