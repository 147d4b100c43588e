/*
 * Holds the fixed table of item kinds and answers questions about a kind by looking up its row.
 * The table is indexed by code, which the compiler checks through a static_assert, so a lookup by
 * code needs no search. The yes/no and wording helpers go through FindItemKind and have an answer
 * for unknown codes too.
 */
#include "ItemKind.h"

namespace pimo {

namespace {

// A kind added to the codes needs its row here: every code in its place, with words.
constexpr std::array<ItemKindInfo, kKindCount> kKinds{{
    {ikPlayer, "ikPlayer", "ImagePlayer", 'a', "Pic\\Player.png", 139, 80, false, false,
     "Player start"},
    {ikVictim, "ikVictim", "ImageVictim", 'b', "Pic\\victim.png", 80, 80, true, true, "Victim"},
    {ikLight, "ikLight", "ImageLight", 'c', "Pic\\Lamp.png", 80, 40, false, false, "Lamp"},
    {ikBat, "ikBat", "ImageBat", 'd', "Pic\\Bat.png", 120, 80, false, false, "Bat"},
    {ikSpider, "ikSpider", "ImageSpider", 'e', "Pic\\Spider.png", 80, 80, false, false, "Spider"},
    {ikSnake, "ikSnake", "ImageSnake", 'f', "Pic\\Snake.png", 40, 80, false, false, "Snake"},
    {ikMoth, "ikMoth", "ImageMoth", 'g', "Pic\\Moth.png", 200, 200, true, true, "Moth"},
    {ikRaft, "ikRaft", "ImageRaft", 'h', "Pic\\Raft.png", 40, 80, false, true, "Raft"},
    {ikBarrier, "ikBarrier", "ImageBarrier", 'i', "Pic\\Barrier.png", 200, 80, true, false,
     "Barrier"},
    {ikDoorM, "ikDoorM", "ImageDoorM", 'j', "Pic\\door-magenta.png", 200, 40, true, false,
     "Magenta door"},
    {ikKeyM, "ikKeyM", "ImageKeyM", 'k', "Pic\\Key-magenta.png", 40, 40, false, false,
     "Magenta key"},
    {ikWall, "ikWall", "ImageWall", 'l', "", 200, 40, false, false, "Wall"},
    {ikMediKit, "ikMediKit", "ImageMediKit", 'm', "Pic\\medikit.png", 40, 40, false, false,
     "Medical kit"},
    {ikDoorG, "ikDoorG", "ImageDoorG", 'n', "Pic\\door-green.png", 200, 40, true, false,
     "Green door"},
    {ikKeyG, "ikKeyG", "ImageKeyG", 'o', "Pic\\Key-green.png", 40, 40, false, false, "Green key"},
    {ikDoorR, "ikDoorR", "ImageDoorR", 'p', "Pic\\door-red.png", 200, 40, true, false, "Red door"},
    {ikKeyR, "ikKeyR", "ImageKeyR", 'q', "Pic\\Key-red.png", 40, 40, false, false, "Red key"},
    {ikScorpion, "ikScorpion", "ImageScorpion", 'r', "Pic\\Scorpion.png", 40, 40, false, false,
     "Scorpion"},
    {ikWater, "ikWater", "ImageWater", 's', "", 0, 0, false, false, "Water"},
    {ikBarrierBlink, "ikBarrierBlink", "ImageBarrierBlink", 't', "Pic\\Barrier-red.png", 200, 80,
     true, false, "Blinking barrier"},
    {ikGranade, "ikGranade", "ImageGranade", 'u', "Pic\\Granade.png", 80, 40, false, false,
     "Grenade"},
}};

// Runs at compile time. Row k must hold code kFirstKind + k, so row 4 must be code 5, ikSpider; a
// row out of order or without a name or words stops the build instead of giving wrong lookups.
constexpr bool EveryKindInItsPlace() {
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (kKinds[k].Code != kFirstKind + static_cast<int>(k) || kKinds[k].Words.empty() ||
            kKinds[k].Name.empty())
            return false;
    return true;
}
static_assert(EveryKindInItsPlace(), "the kind table holds every kind code once, in code order");

} // namespace

const std::array<ItemKindInfo, kKindCount>& ItemKinds() {
    return kKinds;
}

const ItemKindInfo* FindItemKind(int code) {
    if (code < kFirstKind || code > kLastKind)
        return nullptr;
    // Codes start at 1 and the array at 0. The range check above keeps the index within 0..20.
    return &ItemKinds()[static_cast<std::size_t>(code - 1)];
}

// Compares the whole name, case included, in a linear search; the palette image name is not looked
// at.
const ItemKindInfo* FindItemKindByName(std::string_view name) {
    for (const auto& kind : ItemKinds())
        if (kind.Name == name)
            return &kind;
    return nullptr;
}

bool IsOnePerScreen(int code) {
    const ItemKindInfo* kind = FindItemKind(code);
    // A code without a row counts as unlimited, so ItemSlotTable::Add, which takes codes up to
    // 159, places such a kind any number of times.
    return kind != nullptr && kind->OnePerScreen;
}

std::string KindWords(int kind) {
    const ItemKindInfo* info = FindItemKind(kind);
    return info == nullptr ? "Item" : std::string(info->Words);
}

bool HasPicture(int code) {
    const ItemKindInfo* kind = FindItemKind(code);
    // Wall and water have rows with an empty picture file, so finding the row is not enough.
    return kind != nullptr && !kind->PictureFile.empty();
}

} // namespace pimo
