// fuzz_autoreturn: the auto-return pass over 20 arbitrary screen strings.
//
// The input is cut at its LF bytes into the strings of screens 1, 2, ...;
// screens without a piece stay "0000", pieces after the 20th are dropped.
//
// What must hold after one pass:
//  - every string keeps its length;
//  - the only characters that changed are neighbour digits (positions 1..4)
//    that were "0", and each now names a screen 1..20 whose string links back:
//    the screen written into position q of screen n holds n at the position
//    opposite q;
//  - one message per character written;
//  - a second pass writes nothing and reports nothing.

#include "FuzzCheck.h"

#include "level/AutoReturn.h"
#include "level/HexDigit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using pimo::fuzz::PrintEscaped;

pimo::ScreenStrings SplitIntoScreens(std::string_view bytes) {
    pimo::ScreenStrings screens;
    int screen = 1;
    std::size_t start = 0;
    while (screen <= pimo::ScreenStrings::kScreenCount && start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        screens[screen++] = std::string(bytes.substr(start, end - start));
        start = end + 1;
    }
    return screens;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pimo::ScreenStrings before = SplitIntoScreens(bytes);
    pimo::ScreenStrings after = before;
    const auto messages = pimo::AutoReturnPass(after);

    std::size_t written = 0;
    for (int n = 1; n <= pimo::ScreenStrings::kScreenCount; ++n) {
        const std::string& was = before[n];
        const std::string& now = after[n];
        PIMO_FUZZ_CHECK(now.size() == was.size(), PrintEscaped("input", bytes),
                        std::fprintf(stderr, "  screen %d\n", n));
        for (std::size_t k = 0; k < now.size(); ++k) {
            if (now[k] == was[k])
                continue;
            ++written;
            const int q = static_cast<int>(k) + 1;
            PIMO_FUZZ_CHECK(q <= 4 && was[k] == '0', PrintEscaped("input", bytes),
                            std::fprintf(stderr, "  screen %d position %d\n", n, q));
            const int i = pimo::HexValue(now, q);
            PIMO_FUZZ_CHECK(i >= 1 && i <= pimo::ScreenStrings::kScreenCount &&
                                now[k] == pimo::HexDigit(i),
                            PrintEscaped("input", bytes),
                            std::fprintf(stderr, "  screen %d position %d\n", n, q));
            PIMO_FUZZ_CHECK(
                pimo::HexValue(after[i], pimo::ReversePosition(q)) == n,
                PrintEscaped("input", bytes),
                std::fprintf(stderr, "  screen %d position %d names %d, which does not link back\n",
                             n, q, i));
        }
    }
    PIMO_FUZZ_CHECK(
        messages.size() == written, PrintEscaped("input", bytes),
        std::fprintf(stderr, "  %zu messages, %zu characters written\n", messages.size(), written));

    pimo::ScreenStrings twice = after;
    PIMO_FUZZ_CHECK(pimo::AutoReturnPass(twice).empty() && twice == after,
                    PrintEscaped("input", bytes));
    return 0;
}
