#pragma once

// A failed property in a fuzz target: print what was expected and abort, so
// libFuzzer records the input as a crash (crash-<sha1>) and stops.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace pimo::fuzz {

// A byte string with everything outside printable ASCII as \xNN, so a report
// shows exactly which bytes were involved.
inline void PrintEscaped(const char* label, std::string_view bytes) {
    std::fprintf(stderr, "  %s (%zu bytes): \"", label, bytes.size());
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fputs("\"\n", stderr);
}

inline void PrintFailure(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, condition);
}

} // namespace pimo::fuzz

// Checks a property; on failure prints the condition and the extra lines given
// (usually PrintEscaped calls) and aborts.
#define PIMO_FUZZ_CHECK(condition, ...)                                                            \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::pimo::fuzz::PrintFailure(__FILE__, __LINE__, #condition);                            \
            __VA_ARGS__;                                                                           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
