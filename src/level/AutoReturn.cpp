#include "AutoReturn.h"

#include "HexDigit.h"
#include "Messages.h"

namespace pimo {

int ReversePosition(int p) {
    return p <= 2 ? p + 2 : p - 2;
}

std::string AutoReturn(ScreenStrings& screens, int i, int n, int p) {
    // A digit from a damaged file may name no screen: never use it as an index.
    if (n < 1 || n > ScreenStrings::kScreenCount)
        return {};
    std::string& target = screens[n];
    if (HexValue(target, p) != 0)
        return {};
    target[static_cast<std::size_t>(p - 1)] = HexDigit(i);
    return AutoReturnMessage(n, i);
}

std::vector<std::string> AutoReturnPass(ScreenStrings& screens) {
    std::vector<std::string> messages;
    for (int i = 1; i <= ScreenStrings::kScreenCount; ++i) {
        if (screens[i].size() < 4)
            continue;
        for (int p = 1; p <= 4; ++p) {
            // Read afresh: a reverse link written earlier in the pass counts.
            const int n = HexValue(screens[i], p);
            if (n == 0)
                continue;
            std::string message = AutoReturn(screens, i, n, ReversePosition(p));
            if (!message.empty())
                messages.push_back(std::move(message));
        }
    }
    return messages;
}

} // namespace pimo
