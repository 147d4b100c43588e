#pragma once

#include "level/ScreenStrings.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pimo::tool {

using Json = nlohmann::ordered_json;

// Screen strings are bytes. In JSON each byte is the character with the same
// code, U+0000 to U+00FF, so every string survives exactly and position k of
// the JSON string is position k of the screen string.
std::string BytesToJsonText(std::string_view bytes);

// The bytes of a JSON string (UTF-8); nullopt when it holds a character above U+00FF.
std::optional<std::string> JsonTextToBytes(std::string_view utf8);

// The level as the editor shows it: per screen 1..20 its string, the state it
// loads into from the start-up state, the load's messages and the previews
// shown when the screen is entered.
Json DecodeLevel(const ScreenStrings& screens);

// A JSON document that does not describe a level; Where is a JSON pointer.
class JsonInputError : public std::runtime_error {
  public:
    JsonInputError(std::string where, const std::string& message)
        : std::runtime_error(where.empty() ? message : where + ": " + message),
          Where(std::move(where)) {}
    std::string Where;
};

struct EncodedLevel {
    ScreenStrings Screens;
    // "/screens/0/slots/1: warning: ...": slot entries the slot table refused, walls with no cells
    std::vector<std::string> Warnings;
};

// Builds the level from JSON of the shape DecodeLevel gives. Throws JsonInputError.
EncodedLevel EncodeLevel(const Json& level);

} // namespace pimo::tool
