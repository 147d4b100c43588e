#pragma once

#include <stdexcept>
#include <string>

namespace pimo {

// A file that could not be read or written; the message names the file as the
// user typed it and the operating system's reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace pimo
