#pragma once

#include "level/ScreenStrings.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// What the editor keeps of unsaved work, so that a level survives a crash or
// a kill: every screen string (the one being edited stored first), the screen
// on view, the file-name field and when it was written.
struct RecoveryRecord {
    ScreenStrings Screens;
    int CurrentScreen = 1;
    std::string FileName;
    std::int64_t Time = 0; // seconds since the epoch

    bool operator==(const RecoveryRecord&) const = default;
};

// A recovery file that cannot be read back: cut short, changed, of another
// program. The message is one line.
class RecoveryDamage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a recovery file: a first line naming the format, then one
// "key value" line each, every byte below 0x20, 0x7F and "%" written as %XX,
// so any string comes back byte for byte; a last line holds a hash of all
// the lines before it, so a file cut short or changed is found out.
std::string RecoveryFileBytes(const RecoveryRecord& record);

// Reads the bytes back. Throws RecoveryDamage saying what is wrong.
RecoveryRecord ParseRecoveryFile(std::string_view bytes);

} // namespace pimo

namespace pimo {

// The folder of the editor's recovery files: $XDG_STATE_HOME/pimo-editor, or
// $HOME/.local/state/pimo-editor when XDG_STATE_HOME is unset, empty or not
// absolute (as the XDG base directory rules say). Empty without either.
std::string RecoveryFolder(const char* xdgStateHome, const char* home);

// A recovery file found in the folder, read or found damaged.
struct FoundRecovery {
    std::string Path;
    RecoveryRecord Record; // when Damage is empty
    std::string Damage;    // one line: why it cannot be read back
};

// The recovery files (*.recovery) of the folder, newest first by the time
// they hold (damaged ones last). The caller decides which belong to editors
// that still run.
std::vector<FoundRecovery> FindRecoveryFiles(const std::string& folder);

// Moves a damaged recovery file aside under a name no editor reads
// (NAME.damaged, numbered when taken), never deleting it. Returns the new name.
std::string SetAsideRecoveryFile(const std::string& path);

} // namespace pimo
