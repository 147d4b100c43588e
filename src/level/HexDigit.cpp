/*
 * Converts between small numbers and the single characters that stand for them in a screen
 * definition string.
 */
#include "HexDigit.h"

#include <stdexcept>
#include <string>

namespace pimo {

char HexDigit(int value) {
    if (value < kLowestDigitValue || value > kHighestDigitValue)
        throw std::out_of_range("no screen digit for the value " + std::to_string(value));
    const int code = value < 10 ? value + 48 : value + 55;
    return static_cast<char>(static_cast<unsigned char>(code));
}

int DigitValue(unsigned char c) {
    int value = static_cast<int>(c) - 48;
    // Seven codes lie between '9' and 'A': 'A' is 65, 65 - 48 = 17, and 17 - 7 gives 10.
    if (value > 10)
        value -= 7;
    return value;
}

int HexValue(std::string_view text, int position) {
    if (position < 1 || static_cast<std::size_t>(position) > text.size())
        return 1;
    return DigitValue(static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]));
}

} // namespace pimo
