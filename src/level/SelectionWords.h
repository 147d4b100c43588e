#pragma once

#include "GroupRules.h"
#include "ItemSlotTable.h"

#include <string>

namespace pimo {

// What the selection and the group operations say, in words.

// A piece in words: "Spider at column 10, row 4", "Wall in wall row 2, columns 5 to 8".
std::string PieceWords(const TItemSlot& piece);

std::string SelectedMessage(int count);     // "3 selected", "Nothing selected"
std::string GroupDeletedMessage(int count); // "3 deleted."
std::string GroupCutMessage(int count);     // "3 cut."
std::string GroupCopiedMessage(int count);  // "3 copied."
std::string NothingToPasteMessage();
std::string GroupMovedMessage(const GroupMove& move); // "3 moved." or "2 moved, 1 left the level."
std::string NudgeRefusedMessage();
// Said once for a paste that left pieces out; empty when none were.
std::string PasteLeftOutMessage(const PasteResult& paste);
// The one status line of a paste or a duplicate: "3 pasted." (or "3
// duplicated."), followed by what was left out; only the latter when nothing
// could be placed; "; the player start stays on screen 1." at its end when
// the player start was left out.
std::string PastedMessage(const PasteResult& paste, bool duplicate = false);

} // namespace pimo
