#pragma once

// The files a command reads and writes, by the names the user typed. "-"
// stands for standard input where a command reads one file and for standard
// output where it writes one, as compilers and linters take it; /dev/stdin and
// /dev/fd/N (a shell's "<(...)") read the descriptor that is already open.
// Whatever the source, a read is held to the same size limit as a file.

#include "levelfile/LevelFile.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace pimo::tool {

// The name that stands for standard input or standard output.
inline constexpr const char* kStandardStream = "-";

bool IsStandardStream(const std::string& name);

// The descriptor an input name stands for: 0 for "-" and /dev/stdin, N for
// /dev/fd/N and /proc/self/fd/N; -1 for a name to open as a file.
int InputDescriptorOf(const std::string& name);

// The name of an input or an output as messages and findings show it: on
// one line, and "<stdin>" for "-".
std::string ShownName(const std::string& name);

// The whole of an input of at most maxBytes bytes: a regular file as
// ReadWholeFile reads it, or what an open descriptor delivers up to its end.
// A larger input is refused once the limit is passed, without reading on.
// Throws FileError naming the input and the reason.
std::string ReadInput(const std::string& name, std::size_t maxBytes);

// A level file read from an input as ReadLevelFile reads a file.
LevelFileContent ReadInputLevel(const std::string& name);

// Writes an output: "-" to `out`, any other name as WriteFileAtomically writes it.
// Returns the warnings given: a complete copy that an interrupted write of the
// same file left beside it is named on `err` (the user decides what becomes of it).
int WriteOutput(const std::string& name, std::string_view bytes, std::ostream& out,
                std::ostream& err);

} // namespace pimo::tool
