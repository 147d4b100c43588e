#pragma once

#include "FileRecord.h"

#include "level/ScreenStrings.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// What the editor keeps of unsaved work, so that a level survives a crash or
// a kill: every screen string (the one being edited stored first), the screen
// on view, the file-name field, when it was written, and the file the level
// belongs to as the editor last read or wrote it, so that a Save after a
// restore still asks before it replaces a file another program changed.
struct RecoveryRecord {
    ScreenStrings Screens;
    int CurrentScreen = 1;
    std::string FileName;
    std::int64_t Time = 0; // seconds since the epoch
    // The level's file as typed (empty: none read or written) and its record.
    // Known false: a recovery file of an earlier editor, which kept neither.
    bool LevelFileKnown = true;
    std::string LevelFile;
    FileRecord LevelFileRecord;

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

// A recovery file found in the folder, read or found damaged, or not read
// because another user could have written it.
struct FoundRecovery {
    std::string Path;
    RecoveryRecord Record; // when Damage and Untrusted are empty
    std::string Damage;    // one line: why it cannot be read back
    std::string Untrusted; // one line: why it is not the user's own work
};

// The recovery files (*.recovery) of the folder, newest first by the time
// they hold (damaged ones, then untrusted ones last). Only a regular file of
// the user (the effective user id) with mode 0600, in a folder that belongs
// to the user and that no one else may write to, is read; the others are
// found Untrusted, since another user could have planted them (a level that
// names some file of the user's, to be written over at the next Save). The
// caller decides which belong to editors that still run.
std::vector<FoundRecovery> FindRecoveryFiles(const std::string& folder);

// Why no one but the user may write to the folder, one line; empty when so.
std::string UntrustedFolder(const std::string& folder);

// The recovery files (NAME.recovery) that the folder holds a trace of: the
// file itself, a temporary file of its write, or its lock (NAME.recovery.lock).
std::vector<std::string> RecoveryPathsInFolder(const std::string& folder);

// A write of the recovery file `path` that its editor did not finish (killed
// between writing the temporary file and moving it over the file) leaves the
// temporary file behind. Call only when that editor no longer runs: a
// complete temporary file of the user's becomes the recovery file when it
// holds later work than the file (or when there is none), and is removed
// otherwise; one cut short is removed, the file before it stays.
void SettleInterruptedRecoveryWrite(const std::string& path);

// Moves a damaged or untrusted recovery file aside under a name no editor
// reads (NAME.damaged, or NAME + suffix; numbered when taken), never deleting
// it. Returns the new name; empty when it could not be moved.
std::string SetAsideRecoveryFile(const std::string& path, const std::string& suffix = ".damaged");

} // namespace pimo
