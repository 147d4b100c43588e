/*
 * Remembers one path at a time for a signal handler to remove, and holds two optional hooks. The
 * buffer counts only while the pending flag is set, which SetPendingTemporaryFile does last.
 */
#include "PendingTemporaryFile.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace pimo {

namespace {
char pendingPath[4096];
volatile std::sig_atomic_t pending = 0;
void (*beforeReplace)() = nullptr;
void (*inPlaceWrite)() = nullptr;
} // namespace

void SetPendingTemporaryFile(const char* path) noexcept {
    // Cleared first, so a path too long for the buffer does not leave the previous one pending.
    pending = 0;
    const std::size_t length = std::strlen(path);
    if (length >= sizeof pendingPath)
        return; // no such path reaches mkstemp; nothing to remember
    std::memcpy(pendingPath, path, length + 1);
    pending = 1;
}

void ClearPendingTemporaryFile() noexcept {
    pending = 0;
}

void RemovePendingTemporaryFile() noexcept {
    if (pending != 0) {
        pending = 0;
        ::unlink(pendingPath);
    }
}

void SetBeforeReplaceHook(void (*hook)()) noexcept {
    beforeReplace = hook;
}

void RunBeforeReplaceHook() {
    if (beforeReplace != nullptr)
        beforeReplace();
}

void SetInPlaceWriteHook(void (*hook)()) noexcept {
    inPlaceWrite = hook;
}

void RunInPlaceWriteHook() {
    if (inPlaceWrite != nullptr)
        inPlaceWrite();
}

} // namespace pimo
