#pragma once

namespace pimo::tool {

// On SIGINT, SIGTERM, SIGHUP or SIGQUIT the temporary file of a write in
// progress is removed; then the signal ends the program as it would have.
void RemoveTemporaryFileOnSignals();

} // namespace pimo::tool
