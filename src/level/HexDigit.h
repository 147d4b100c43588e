#pragma once

#include <string_view>

namespace pimo {

constexpr int kLowestDigitValue = -48;
constexpr int kHighestDigitValue = 200;

// The one-character digit of a screen definition string: 0..9 are "0".."9",
// 10 upward are "A" upward (20 "K", 32 "W"), up to 200 (code 255); -48..-1
// are the codes 0..47. Throws std::out_of_range for any other value.
char HexDigit(int value);

// The value of the digit at a 1-based position. A position outside the text
// reads as 1, so a reader never runs past the end of a string.
int HexValue(std::string_view text, int position);

// The value of one digit character (the inverse of HexDigit).
int DigitValue(unsigned char c);

} // namespace pimo
