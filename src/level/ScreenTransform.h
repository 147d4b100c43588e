#pragma once

#include "ScreenState.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// What a screen transform says of the screen it changed.
struct TransformResult {
    std::vector<std::string> Notices; // shown each in a box of its own (a load's messages)
    std::string Refusal;              // not empty: nothing changes, and the status line says why
};

// A change of one screen's walls, items, colours, water or links, written
// once for the screen being edited and for a stored screen. A stored screen
// is loaded as a change of screen loads it, changed and encoded again.
struct ScreenTransform {
    std::function<TransformResult(ScreenState&)> Apply;
    // Whether it writes the links; otherwise a stored screen keeps its own
    // four link bytes exactly as written.
    bool WritesLinks = false;
    // Stored strings of at most this many characters hold nothing the
    // transform changes and stay as written ("0000" stays "0000").
    std::size_t ShortStringsStay = 0;
};

// A stored screen string transformed; the string as it was when the
// transform refuses (Result.Refusal).
struct TransformedString {
    std::string Text;
    TransformResult Result;
};
TransformedString TransformString(std::string_view stored, const ScreenTransform& transform);

} // namespace pimo
