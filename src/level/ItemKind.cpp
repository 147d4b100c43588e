#include "ItemKind.h"

namespace pimo {

const std::array<ItemKindInfo, 21>& ItemKinds() {
    static const std::array<ItemKindInfo, 21> kinds{{
        {ikPlayer, "ikPlayer", "ImagePlayer", 'a', "Pic\\Player.png", 139, 80, false, false},
        {ikVictim, "ikVictim", "ImageVictim", 'b', "Pic\\victim.png", 80, 80, true, true},
        {ikLight, "ikLight", "ImageLight", 'c', "Pic\\Lamp.png", 80, 40, false, false},
        {ikBat, "ikBat", "ImageBat", 'd', "Pic\\Bat.png", 120, 80, false, false},
        {ikSpider, "ikSpider", "ImageSpider", 'e', "Pic\\Spider.png", 80, 80, false, false},
        {ikSnake, "ikSnake", "ImageSnake", 'f', "Pic\\Snake.png", 40, 80, false, false},
        {ikMoth, "ikMoth", "ImageMoth", 'g', "Pic\\Moth.png", 200, 200, true, true},
        {ikRaft, "ikRaft", "ImageRaft", 'h', "Pic\\Raft.png", 40, 80, false, true},
        {ikBarrier, "ikBarrier", "ImageBarrier", 'i', "Pic\\Barrier.png", 200, 80, true, false},
        {ikDoorM, "ikDoorM", "ImageDoorM", 'j', "Pic\\door-magenta.png", 200, 40, true, false},
        {ikKeyM, "ikKeyM", "ImageKeyM", 'k', "Pic\\Key-magenta.png", 40, 40, false, false},
        {ikWall, "ikWall", "ImageWall", 'l', "", 200, 40, false, false},
        {ikMediKit, "ikMediKit", "ImageMediKit", 'm', "Pic\\medikit.png", 40, 40, false, false},
        {ikDoorG, "ikDoorG", "ImageDoorG", 'n', "Pic\\door-green.png", 200, 40, true, false},
        {ikKeyG, "ikKeyG", "ImageKeyG", 'o', "Pic\\Key-green.png", 40, 40, false, false},
        {ikDoorR, "ikDoorR", "ImageDoorR", 'p', "Pic\\door-red.png", 200, 40, true, false},
        {ikKeyR, "ikKeyR", "ImageKeyR", 'q', "Pic\\Key-red.png", 40, 40, false, false},
        {ikScorpion, "ikScorpion", "ImageScorpion", 'r', "Pic\\Scorpion.png", 40, 40, false, false},
        {ikWater, "ikWater", "ImageWater", 's', "", 0, 0, false, false},
        {ikBarrierBlink, "ikBarrierBlink", "ImageBarrierBlink", 't', "Pic\\Barrier-red.png", 200,
         80, true, false},
        {ikGranade, "ikGranade", "ImageGranade", 'u', "Pic\\Granade.png", 80, 40, false, false},
    }};
    return kinds;
}

const ItemKindInfo* FindItemKind(int code) {
    if (code < kFirstKind || code > kLastKind)
        return nullptr;
    return &ItemKinds()[static_cast<std::size_t>(code - 1)];
}

const ItemKindInfo* FindItemKindByName(std::string_view name) {
    for (const auto& kind : ItemKinds())
        if (kind.Name == name)
            return &kind;
    return nullptr;
}

bool IsOnePerScreen(int code) {
    const ItemKindInfo* kind = FindItemKind(code);
    return kind != nullptr && kind->OnePerScreen;
}

bool HasPicture(int code) {
    const ItemKindInfo* kind = FindItemKind(code);
    return kind != nullptr && !kind->PictureFile.empty();
}

} // namespace pimo
