/*
 * Maps screen numbers 1..20 onto a zero-based array of strings; both subscript operators check the
 * number before they index.
 */
#include "ScreenStrings.h"

#include <stdexcept>

namespace pimo {

namespace {
void CheckScreen(int screen) {
    if (screen < 1 || screen > ScreenStrings::kScreenCount)
        throw std::out_of_range("screen " + std::to_string(screen) + " is outside 1..20");
}
} // namespace

std::string& ScreenStrings::operator[](int screen) {
    CheckScreen(screen);
    return strings_[static_cast<std::size_t>(screen - 1)];
}

const std::string& ScreenStrings::operator[](int screen) const {
    CheckScreen(screen);
    return strings_[static_cast<std::size_t>(screen - 1)];
}

void ScreenStrings::Reset() {
    strings_.fill(kEmptyScreen);
}

// Counts down, so the first hit is the highest. The test is on exact text: a string longer than
// "0000" counts as used, whatever it holds.
int ScreenStrings::LastUsedScreen() const {
    for (int screen = kScreenCount; screen >= 1; --screen)
        if (strings_[static_cast<std::size_t>(screen - 1)] != kEmptyScreen)
            return screen;
    return 0;
}

} // namespace pimo
