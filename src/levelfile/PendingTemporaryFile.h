#pragma once

namespace pimo {

// The temporary file that a write is filling, kept in a static buffer where a
// signal handler can reach it: a program stopped by SIGINT or SIGTERM while
// writing removes it instead of leaving a half-written "*.tmp-XXXXXX" (or "pimo-XXXXXX") behind.
void SetPendingTemporaryFile(const char* path) noexcept;
void ClearPendingTemporaryFile() noexcept;

// Removes the temporary file of a write in progress, if there is one.
// Async-signal-safe: it only reads the static buffer and calls unlink.
void RemovePendingTemporaryFile() noexcept;

// Lets a test stop a write at its most exposed moment: the hook runs once the
// temporary file is complete, just before it replaces the target. Null: none.
void SetBeforeReplaceHook(void (*hook)()) noexcept;
void RunBeforeReplaceHook();

// Lets a test stop a write in place (a file with several hard links, or one
// whose owner the process cannot give a new file) halfway: the hook runs once
// the file has been emptied, before its new bytes go in. Null: none.
void SetInPlaceWriteHook(void (*hook)()) noexcept;
void RunInPlaceWriteHook();

} // namespace pimo
