#pragma once

#include "LevelJson.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace pimo::tool {

// Nesting that a level never needs: {"screens":[{"slots":[{...}]}]} is 5 deep.
inline constexpr int kMaxJsonDepth = 64;

// JSON text that is no JSON a level can be read from: a syntax error, a
// number out of range, nesting deeper than kMaxJsonDepth, a key given twice
// in one object. The message is one line without the file's name.
class JsonSyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses JSON text with those limits, before any value is built beyond them.
Json ParseLevelJsonText(std::string_view text);

// One reference token of a JSON pointer as a message shows it: "~" and "/"
// escaped as RFC 6901 says ("~0", "~1"), control characters (a line break, a
// NUL) as \xNN and a backslash as "\\", so the pointer stays on one line.
std::string PointerToken(std::string_view key);

} // namespace pimo::tool
