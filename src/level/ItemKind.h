#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pimo {

// Item kind codes. The code is the palette picture's Tag, the slot's Kind and,
// plus 96, the kind letter of a screen definition string.
enum TItemKind : int {
    ikPlayer = 1,
    ikVictim = 2,
    ikLight = 3,
    ikBat = 4,
    ikSpider = 5,
    ikSnake = 6,
    ikMoth = 7,
    ikRaft = 8,
    ikBarrier = 9,
    ikDoorM = 10,
    ikKeyM = 11,
    ikWall = 12,
    ikMediKit = 13,
    ikDoorG = 14,
    ikKeyG = 15,
    ikDoorR = 16,
    ikKeyR = 17,
    ikScorpion = 18,
    ikWater = 19,
    ikBarrierBlink = 20,
    ikGranade = 21,
};

constexpr int kFirstKind = ikPlayer;
constexpr int kLastKind = ikGranade;
constexpr int kKindCount = kLastKind - kFirstKind + 1;

struct ItemKindInfo {
    int Code;
    std::string_view Name;         // "ikSpider"
    std::string_view PaletteImage; // "ImageSpider"
    char Letter;                   // 'e'
    std::string_view PictureFile;  // "Pic\\Spider.png"; empty for wall and water
    int Height;                    // pixels; 0 where the kind has no picture
    int Width;                     // pixels; for the wall this is per cell of span
    bool Stretch;
    bool OnePerScreen;
    std::string_view Words; // the kind in words: "Spider", "Player start"
};

// The kinds in code order: ItemKinds()[code - 1].
const std::array<ItemKindInfo, kKindCount>& ItemKinds();

// The kind of a code, or nullptr for a code outside 1..21.
const ItemKindInfo* FindItemKind(int code);

// The kind whose Name is given ("ikSpider"), or nullptr.
const ItemKindInfo* FindItemKindByName(std::string_view name);

// The one screen a player start belongs on: a paste or a duplicate leaves it
// out of any other (a level file may still carry one elsewhere).
constexpr int kPlayerStartScreen = 1;

// True for the kinds that a screen may hold once: victim, moth and raft.
bool IsOnePerScreen(int code);

// A kind in words: "Spider", "Player start", "Green key". "Item" for an unknown code.
std::string KindWords(int kind);

// True for the codes that place an image with a picture file (1..21 but wall and water).
bool HasPicture(int code);

} // namespace pimo
