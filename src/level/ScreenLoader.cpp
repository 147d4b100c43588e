/*
 * Replays a screen definition string onto a ScreenLoadTarget in one forward walk. The walk resets
 * items and water, applies the four link digits, then reads three wall rows and the item triples,
 * all sharing one 1-based position. Walls and items go through one counting step, so refusals are
 * tallied during the walk and reported after it. The target decides what it accepts, and the walk
 * carries on past a refusal.
 */
#include "ScreenLoader.h"

#include "HexDigit.h"
#include "ItemKind.h"
#include "Messages.h"
#include "ScreenState.h"

namespace pimo {

namespace {

class Loader {
  public:
    Loader(std::string_view text, ScreenLoadTarget& target) : text_(text), target_(target) {}

    void Run() {
        target_.ClearAllItems();
        // The item part can only turn the water on, so it has to be off before the walk.
        target_.SetWaterVisible(false);
        if (text_.size() < 4)
            text_ = "0000";
        for (int position = 1; position <= 4; ++position)
            target_.SetNeighbourIndex(position, HexValue(text_, position));
        if (text_.size() > 5) {
            position_ = 5;
            if (ReadWallRows())
                ReadItems();
        }
        // Each refusal once per load, however often the string repeats it.
        if (alreadyOnScreen_ > 0)
            target_.Report(RepeatedRefusalMessage(kItemAlreadyOnScreen, alreadyOnScreen_));
        if (notPlaced_ > 0)
            target_.Report(EntriesNotPlacedMessage(notPlaced_));
        // Passes the digits as written, whatever the selectors accepted.
        target_.ShowNeighbourRows(HexValue(text_, 1), HexValue(text_, 3));
    }

  private:
    // Returns false when a colour letter would lie beyond the end of the text:
    // the damaged rest is not read, and that selector keeps its colour.
    bool ReadWallRows() {
        for (int wallRow = 0; wallRow < kWallRowCount; ++wallRow) {
            if (position_ > Length())
                return false;
            const auto letter = static_cast<unsigned char>(text_[Index(position_)]);
            target_.SetColourIndex(wallRow, static_cast<int>(letter) - 97);
            ++position_;
            const int row = kWallRowCellRows[static_cast<std::size_t>(wallRow)];
            int column = 1;
            // Wall and gap runs alternate from column 1 until column reaches 32. Runs of 10, 10
            // and 11 end at 1 + 31 = 32, after 31 cells.
            do {
                const int wall = HexValue(text_, position_++);
                if (wall > 0) {
                    const AddResult added = Add(ikWall, column, row, wall);
                    if (added)
                        target_.ColourLoadedWall(added.Slot, wallRow);
                    // Advances even when the wall was refused, so later runs keep their columns.
                    column += wall;
                }
                // A wall run that reaches column 32 has no gap digit after it; the next character
                // already belongs to what follows the row.
                if (column < 32)
                    column += HexValue(text_, position_++);
            } while (column < 32);
        }
        return true;
    }

    void ReadItems() {
        while (position_ < Length()) {
            const auto letter = static_cast<unsigned char>(text_[Index(position_)]);
            if (letter == 's') {
                target_.SetWaterVisible(true);
            } else {
                // An entry is kind letter, row, column: "b57" is kind 2 at row 5, column 7.
                const int kind = static_cast<int>(letter) - 96;
                // A letter below "a" names no kind: skipped.
                if (kind >= 1)
                    Add(kind, HexValue(text_, position_ + 2), HexValue(text_, position_ + 1), 2);
            }
            position_ += 3;
        }
    }

    AddResult Add(int kind, int col, int row, int span) {
        const AddResult added = target_.AddItem(kind, col, row, span);
        if (added.Refusal == AddRefusal::AlreadyOnScreen)
            ++alreadyOnScreen_;
        else if (added.Refusal == AddRefusal::NoFreeSlot)
            ++notPlaced_;
        return added;
    }

    int Length() const { return static_cast<int>(text_.size()); }
    static std::size_t Index(int position) { return static_cast<std::size_t>(position - 1); }

    std::string_view text_;
    ScreenLoadTarget& target_;
    int position_ = 5;
    int alreadyOnScreen_ = 0;
    int notPlaced_ = 0;
};

} // namespace

void LoadScreen(std::string_view text, ScreenLoadTarget& target) {
    Loader(text, target).Run();
}

} // namespace pimo
