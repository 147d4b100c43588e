#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace pimo {

// A file that could not be read or written; the message names the file as the
// user typed it and the operating system's reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    FileError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}

    // The reason alone ("File too large"), for a message that names the file
    // its own way; empty when the message has no separate reason.
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

} // namespace pimo
