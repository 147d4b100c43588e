#pragma once

#include <string>
#include <string_view>

namespace pimo {

// The path the file system is given for a name as the user typed it: "\" and
// "/" both separate folders, so the default "DSK\RIRIZE-L01" works everywhere.
std::string NativePath(std::string_view typedName);

// True when the name denotes an existing file that is not a folder.
bool IsExistingFile(std::string_view typedName);

// The whole content of a file. Throws FileError naming the file and the reason.
std::string ReadWholeFile(std::string_view typedName);

// Writes the bytes to a temporary file beside the target and moves it over the
// target only when it is complete: a failed write leaves the old file as it
// was and no temporary file behind. Throws FileError naming the file and the reason.
void WriteFileAtomically(std::string_view typedName, std::string_view bytes);

} // namespace pimo
