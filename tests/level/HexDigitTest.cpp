/*
 * Checks the two conversions between a number and its one-character digit in screen strings, first
 * each by itself, then as a round trip.
 */
#include "level/HexDigit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace pimo {
namespace {

TEST(HexDigit, DigitsOfTheScreenAlphabet) {
    // Values below 10 add 48, the rest 55: -1 gives 47, '/', and 200 gives 255, the last byte.
    const struct {
        int value;
        char digit;
    } cases[] = {{0, '0'},  {9, '9'},  {10, 'A'},   {15, 'F'}, {16, 'G'},    {20, 'K'},
                 {32, 'W'}, {35, 'Z'}, {-48, '\0'}, {-1, '/'}, {200, '\xFF'}};
    for (const auto& c : cases)
        EXPECT_EQ(HexDigit(c.value), c.digit) << c.value;
}

TEST(HexDigit, ValuesWithoutDigitAreRefused) {
    EXPECT_THROW(HexDigit(-49), std::out_of_range);
    EXPECT_THROW(HexDigit(201), std::out_of_range);
}

TEST(HexValue, ReadsDigitsAndPositionsOutsideTheTextAsOne) {
    // Positions count from 1, so 0 is outside the text. Both ':' and 'A' read as 10.
    const struct {
        std::string text;
        int position;
        int value;
    } cases[] = {{"0000", 0, 1},  {"0000", 5, 1}, {"", 1, 1},      {"A", 1, 10},
                 {":", 1, 10},    {"W", 1, 32},   {"K", 1, 20},    {"a", 1, 42},
                 {"30C1", 3, 12}, {"/", 1, -1},   {"0000", -3, 1}, {"z", 1, 67}};
    for (const auto& c : cases)
        EXPECT_EQ(HexValue(c.text, c.position), c.value) << c.text << " @" << c.position;
}

TEST(HexValue, InvertsHexDigitOverItsWholeRange) {
    // Built from a length and a character, the string keeps the zero byte of -48; an empty text
    // would read as 1.
    for (int value = kLowestDigitValue; value <= kHighestDigitValue; ++value)
        EXPECT_EQ(HexValue(std::string(1, HexDigit(value)), 1), value);
}

} // namespace
} // namespace pimo
