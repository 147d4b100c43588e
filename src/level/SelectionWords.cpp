/*
 * Turns counts and the results of group operations into the sentences shown to the user. Small
 * helpers put a number before a fixed tail, and the functions choose between wordings for none,
 * one and several. The paste message is built in layers: what was left out, then what was placed,
 * then the note on the player start.
 */
#include "SelectionWords.h"

#include "ItemKind.h"
#include "Messages.h"

namespace pimo {

namespace {

// The tail brings its own leading space and punctuation.
std::string Count(int count, const char* tail) {
    return std::to_string(count) + tail;
}

std::string WallsAndItems(int count) {
    return std::to_string(count) + (count == 1 ? " wall or item" : " walls and items");
}

} // namespace

// A wall whose Row gives a negative wall row takes the general wording at the end. Wall rows count
// from 0 and are shown from 1; a wall at Col 5 with Span 4 ends at 5 + 4 - 1 = 8, so it reads
// "columns 5 to 8".
std::string PieceWords(const TItemSlot& piece) {
    if (piece.Kind == ikWall && WallRowOf(piece.Row) >= 0) {
        std::string text = "Wall in wall row " + std::to_string(WallRowOf(piece.Row) + 1) + ", ";
        if (piece.Span <= 1)
            return text + "column " + std::to_string(piece.Col);
        return text + "columns " + std::to_string(piece.Col) + " to " +
               std::to_string(piece.Col + piece.Span - 1);
    }
    return KindWords(piece.Kind) + " at column " + std::to_string(piece.Col) + ", row " +
           std::to_string(piece.Row);
}

std::string SelectedMessage(int count) {
    return count == 0 ? "Nothing selected" : Count(count, " selected");
}

std::string GroupDeletedMessage(int count) {
    return Count(count, " deleted.");
}

std::string GroupCutMessage(int count) {
    return Count(count, " cut.");
}

std::string GroupCopiedMessage(int count) {
    return Count(count, " copied.");
}

std::string NothingToPasteMessage() {
    return "Nothing to paste: the clipboard holds no walls or items of this editor.";
}

std::string GroupMovedMessage(const GroupMove& move) {
    const int moved = static_cast<int>(move.Moved.size());
    const int gone = static_cast<int>(move.LeftOut.size());
    if (gone == 0)
        return Count(moved, " moved.");
    if (moved == 0)
        return WallsAndItems(gone) + " left the level.";
    return Count(moved, " moved, ") + Count(gone, " left the level.");
}

std::string NudgeRefusedMessage() {
    return "Not moved: the selection is at the panel's edge.";
}

std::string PasteLeftOutMessage(const PasteResult& paste) {
    const int count = paste.LeftOutCount();
    if (count == 0)
        return "";
    std::string reasons;
    // Puts "; " before each reason but the first, so the reasons can be tested independently and
    // in any combination.
    auto reason = [&reasons](const char* text) {
        reasons += reasons.empty() ? "" : "; ";
        reasons += text;
    };
    if (paste.SecondOfAKind > 0)
        reason("a screen holds one player start, one victim, one moth and one raft");
    if (paste.NoRoom > 0)
        reason("a screen holds at most 100 walls and items");
    if (paste.OffPanel > 0)
        reason("one cell lower and right lies off the panel");
    return WallsAndItems(count) + (count == 1 ? " was" : " were") + " left out: " + reasons + ".";
}

std::string PastedMessage(const PasteResult& paste, bool duplicate) {
    const std::string leftOut = PasteLeftOutMessage(paste);
    std::string message = leftOut;
    if (!paste.Added.empty()) {
        const std::string done =
            Count(static_cast<int>(paste.Added.size()), duplicate ? " duplicated." : " pasted.");
        message = leftOut.empty() ? done : done + " " + leftOut;
    }
    if (paste.PlayerStartOut == 0)
        return message;
    // Still empty when nothing was added and no other piece was reported left out; the player
    // start note needs a sentence to build on.
    if (message.empty())
        message = duplicate ? "Nothing duplicated." : "Nothing pasted.";
    return PlayerStartStaysMessage(message);
}

} // namespace pimo
