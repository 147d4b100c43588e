#pragma once

#include "ItemSlotTable.h"
#include "ScreenState.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pimo {

// The group rules: which walls and items of the screen being edited a rubber
// band touches, and what moving, nudging, deleting, copying and pasting a set
// of them does. Each rule is a pure function of the slots; nothing here
// changes a screen in place, so the document can take a result as one step.

// A set of slots 1..100 of the screen being edited.
class Selection {
  public:
    bool Contains(int slot) const { return InRange(slot) && bits_.test(Index(slot)); }
    void Add(int slot) {
        if (InRange(slot))
            bits_.set(Index(slot));
    }
    void Remove(int slot) {
        if (InRange(slot))
            bits_.reset(Index(slot));
    }
    void Clear() { bits_.reset(); }
    void AddAll(const Selection& other) { bits_ |= other.bits_; }
    int Count() const { return static_cast<int>(bits_.count()); }
    bool Empty() const { return bits_.none(); }
    // The slots in slot order.
    std::vector<int> Slots() const;
    // Drops the slots that are free in `slots` (a piece that left the level).
    void KeepOccupied(const ItemSlotTable& slots);

    // Every wall and item of a screen.
    static Selection AllOf(const ItemSlotTable& slots);

    bool operator==(const Selection&) const = default;

  private:
    static bool InRange(int slot) { return slot >= 1 && slot <= ItemSlotTable::kSlotCount; }
    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot - 1); }
    std::bitset<ItemSlotTable::kSlotCount> bits_;
};

// The colour of the selection's frames and of the rubber band: one that no
// wall colour, nor a white or black wall, uses, so a frame is never taken for
// a wall's edge.
constexpr std::uint32_t kSelectionRgb = 0xFF8000;

// ---- Rubber band --------------------------------------------------------------

// A rectangle of panel pixels: [Left, Left + Width) x [Top, Top + Height).
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The rectangle between two pointer positions, both corners included, so a
// band dragged to a line or a point still touches what lies under it.
PixelRect BandBetween(int x0, int y0, int x1, int y1);

// Where the panel shows a wall or an item: its cell's corner and the size of
// its control (walls Span cells wide and 200 high, items the size of their
// kind, an item without a picture 90 x 90).
PixelRect PieceRect(const TItemSlot& piece);

// The occupied slots whose rectangle shares at least one pixel with the band.
Selection PiecesTouching(const ItemSlotTable& slots, const PixelRect& band);

// ---- Moving ---------------------------------------------------------------------

// What a group move or nudge made of the screen.
struct GroupMove {
    ItemSlotTable Slots;      // the slots afterwards
    std::vector<int> Moved;   // the slots that stay, at their new cells
    std::vector<int> LeftOut; // the slots whose piece left the level
    int DX = 0;               // the pixel offset taken, after the panel's
    int DY = 0;               //   left and top edges stopped the group
};

// The offset a group can take: like a single piece, none passes the panel's
// left or top edge, so the group stops as a whole where its first piece meets one.
void ClampGroupOffset(const ItemSlotTable& slots, const Selection& group, int& dx, int& dy);

// A group dragged by (dx, dy) pixels and released: each piece snaps as a single
// drop does (items to the nearest cell, walls to a wall row, their width to
// whole cells and cut at the panel's right edge), and a piece that lands off
// the panel leaves the level (items below row 17 or right of column 32, walls
// below the third wall row or wholly right of the panel).
GroupMove MoveGroup(const ItemSlotTable& slots, const Selection& group, int dx, int dy);

enum class NudgeDirection { Left, Right, Up, Down };

// One key press: every piece one cell over; walls go Up and Down by one wall
// row, and a wall fresh from the palette lands in its wall row's cell row.
// Refused (nullopt) when any piece would leave the panel (items stay in
// columns 1..32 and rows 1..17, walls whole within the 32 columns and in the
// three wall rows), or when the group is empty.
std::optional<GroupMove> NudgeGroup(const ItemSlotTable& slots, const Selection& group,
                                    NudgeDirection direction);

// ---- Deleting ---------------------------------------------------------------------

// The slots with the group's pieces freed.
ItemSlotTable DeleteGroup(const ItemSlotTable& slots, const Selection& group);

// ---- Copy and paste -------------------------------------------------------------------

// The group's pieces (Kind, Col, Row, Span) in slot order.
std::vector<TItemSlot> CopyPieces(const ItemSlotTable& slots, const Selection& group);

// The plain text of a copy: a screen definition string of just these pieces,
// with no neighbours, the colours of `colours` and no water bar.
std::string PiecesScreenString(const std::vector<TItemSlot>& pieces,
                               const std::array<int, kWallRowCount>& colours);

// The private format of a copy, which keeps each piece exactly as it was
// (a screen string joins touching walls and renumbers them).
std::string PiecesClipboardText(const std::vector<TItemSlot>& pieces);

struct PiecesRead {
    std::vector<TItemSlot> Pieces;
    std::string Error; // empty when the text was read
};
// Reads the private format; any damage gives an Error and no pieces.
PiecesRead ReadPiecesClipboardText(std::string_view text);
// The walls and items of a screen definition string, as loading it gives them.
std::vector<TItemSlot> PiecesOfScreenString(std::string_view text);

struct PasteResult {
    ItemSlotTable Slots;    // the slots afterwards
    std::vector<int> Added; // the new pieces' slots, in the pieces' order
    bool Offset = false;    // placed one cell lower and right of where they came from
    int SecondOfAKind = 0;  // a second player start, victim, moth or raft, left out
    int NoRoom = 0;         // beyond the 100 slots, left out
    int OffPanel = 0;       // off the panel after the offset, left out
    int LeftOutCount() const { return SecondOfAKind + NoRoom + OffPanel; }
};

// Pastes the pieces onto a screen at their own cells or, when a piece finds
// one of its kind already there (an item of its kind in its cell, a wall
// overlapping it in its wall row) or `offset` asks for it, one cell lower and
// right, each piece snapped as a single drop is. Pieces that would give the
// screen a second player start, victim, moth or raft, more than 100 walls
// and items, or a place off the panel are left out.
PasteResult PastePieces(const ItemSlotTable& slots, const std::vector<TItemSlot>& pieces,
                        bool offset = false);

// ---- Keyboard focus -----------------------------------------------------------------

// The occupied slot after (forward) or before `from` in slot order, wrapping
// around; from 0 the first or the last. 0 when the screen holds nothing.
int NextPieceSlot(const ItemSlotTable& slots, int from, bool forward);

// ---- Texts ----------------------------------------------------------------------------

// A kind in words: "Spider", "Player start", "Green key". "Item" for an unknown code.
std::string KindWords(int kind);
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
// could be placed.
std::string PastedMessage(const PasteResult& paste, bool duplicate = false);

} // namespace pimo
