/*
 * Turns a screen string into the pieces the panel draws. The string is loaded into a local
 * ScreenState by a loader that also notes a colour for each wall it is told to colour; then the
 * slots are walked in number order and each occupied one becomes a rectangle in panel pixels. The
 * colours are kept in the loader, not in the slots, so the loader is still needed during the walk.
 */
#include "PanelPicture.h"

#include "ItemKind.h"
#include "PanelGrid.h"
#include "ScreenStateLoader.h"
#include "WallColours.h"

#include <map>

namespace pimo {

namespace {

constexpr int kPictureLessSize = 90; // a new image control without a picture

// Loads into a ScreenState and remembers which walls the loader coloured,
// with the colour their row's selector showed at that moment.
class ColouringLoader : public ScreenStateLoader {
  public:
    explicit ColouringLoader(ScreenState& screen) : ScreenStateLoader(screen), screen_(screen) {}

    void ColourLoadedWall(int slot, int wallRow) override {
        // wallRow counts from 0 here, as an index into Colours; a second call for the same slot
        // replaces its colour.
        colours_[slot] = WallShadeRgb(screen_.Colours[static_cast<std::size_t>(wallRow)]);
    }

    std::uint32_t WallColour(int slot) const {
        const auto found = colours_.find(slot);
        // A wall without an entry was never reported by the loader and falls back to the white
        // shade.
        return found == colours_.end() ? WallShadeRgb(kWhiteWall) : found->second;
    }

  private:
    ScreenState& screen_;
    std::map<int, std::uint32_t> colours_;
};

} // namespace

PanelPicture PanelPictureOf(std::string_view screenString) {
    ScreenState screen;
    ColouringLoader loader(screen);
    LoadScreen(screenString, loader);

    PanelPicture picture;
    picture.Water = screen.Water;
    for (int slot = 1; slot <= ItemSlotTable::kSlotCount; ++slot) {
        const TItemSlot& item = screen.Slots[slot];
        if (item.Kind == 0)
            continue;
        PanelPiece piece;
        piece.Slot = slot;
        piece.Kind = item.Kind;
        // Cells count from 1 and pixels from 0: column 3, row 8 gives Left 80 and Top 280.
        piece.Left = (item.Col - 1) * kCellSize;
        piece.Top = (item.Row - 1) * kCellSize;
        if (item.Kind == ikWall) {
            piece.What = PanelPiece::Type::Wall;
            piece.Width = item.Span * kCellSize;
            piece.Height = kWallHeight;
            piece.Rgb = loader.WallColour(slot);
        } else if (const ItemKindInfo* kind = FindItemKind(item.Kind);
                   kind != nullptr && HasPicture(item.Kind)) {
            piece.What = PanelPiece::Type::Picture;
            piece.Width = kind->Width;
            piece.Height = kind->Height;
            piece.Stretch = kind->Stretch;
        } else {
            // Reached both by a kind the lookup does not find and by a known kind without a
            // picture.
            piece.What = PanelPiece::Type::Placeholder;
            piece.Width = kPictureLessSize;
            piece.Height = kPictureLessSize;
        }
        picture.Pieces.push_back(piece);
    }
    return picture;
}

} // namespace pimo
