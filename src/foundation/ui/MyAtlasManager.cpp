/*
 * Turns game codes and numbers into sprite names and fetches those sprites from nine atlases.
 * LoadPackagedAtlases fills the World's registry, AssignAtlases then copies the atlas pointers
 * into the fields, and the getters read only those fields, so the two must run in that order
 * before packaged icons can be found. Each getter builds a name and hands it to From, which does
 * the lookup and logs misses. The static name functions need no atlas, and an empty name from them
 * means there is no image.
 */
#include "foundation/ui/MyAtlasManager.hpp"

#include <fmt/format.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"
#include "platform/ui/SpriteRegistry.hpp"

namespace qm {

void MyAtlasManager::Awake() {
    SetThis();
}

void MyAtlasManager::OnDestroy() {
    ClearThis();
}

int MyAtlasManager::LoadPackagedAtlases(platform::World& world) {
    auto& registry = world.Get<platform::SpriteRegistry>();
    int count = 0;
    for (const auto& asset : platform::Resources(world).LoadAllText(kFolder)) {
        platform::SpriteAtlas atlas(asset.name);
        std::string error;
        // A manifest that fails to parse costs only its own atlas: with three manifests and one
        // bad, two are registered and 2 is returned.
        if (!platform::SpriteRegistry::ParseManifest(asset.name, asset.text, atlas, &error)) {
            platform::LogError("Sprite atlas {}/{} skipped: {}", kFolder, asset.name, error);
            continue;
        }
        // Only the names go to the registry; the parsed atlas is local and ends with this pass.
        std::vector<std::string> names;
        names.reserve(atlas.sprites().size());
        for (const auto& s : atlas.sprites()) names.push_back(s->name);
        registry.Register(asset.name, names);
        ++count;
    }
    return count;
}

// The fields keep what the registry gives at this moment, so an atlas registered again later may
// need another call.
void MyAtlasManager::AssignAtlases() {
    auto& registry = world().Get<platform::SpriteRegistry>();
    _atlRelic = registry.GetAtlas(kAtlasRelic);
    _atlWealth = registry.GetAtlas(kAtlasWealth);
    _atlItem = registry.GetAtlas(kAtlasItem);
    _atlMat = registry.GetAtlas(kAtlasMat);
    _atlCharacter = registry.GetAtlas(kAtlasCharacter);
    _atlEtc = registry.GetAtlas(kAtlasEtc);
    _atlChapterImg = registry.GetAtlas(kAtlasChapterImg);
    _atlAchieveIcon = registry.GetAtlas(kAtlasAchieveIcon);
    _atlSlimeLogBook = registry.GetAtlas(kAtlasSlimeLogBook);
}

platform::SpritePtr MyAtlasManager::From(const platform::SpriteAtlasPtr& atlas, std::string_view atlasName,
                                         const std::string& sprite) const {
    // This test comes before the atlas test so that a lookup with no name stays quiet, even while
    // the atlas is not set.
    if (sprite.empty()) return nullptr;
    if (!atlas) {
        platform::LogWarning("Sprite \"{}\" missing: atlas {} is not set", sprite, atlasName);
        return nullptr;
    }
    auto found = atlas->GetSprite(sprite);
    if (!found) platform::LogWarning("Sprite \"{}\" missing from atlas {}", sprite, atlasName);
    return found;
}

std::string MyAtlasManager::EquipSpriteName(const std::string& strNo) {
    // Characters 4 to 6 of the eight-digit number are the group: every class shares its image.
    if (strNo.size() < 6) return {};
    // The first three characters and everything after the sixth are replaced by fixed text:
    // "41320305" has group "203" and gives "item_41020301".
    return fmt::format("item_410{}01", strNo.substr(3, 3));
}

platform::SpritePtr MyAtlasManager::GetEquipSprite(const std::string& strNo) const {
    std::string name = EquipSpriteName(strNo);
    // From says nothing about an empty name, so a number that is too short has to be reported
    // here.
    if (name.empty()) platform::LogWarning("Sprite for equipment \"{}\" missing: not an equipment number", strNo);
    return From(_atlItem, kAtlasItem, name);
}

platform::SpritePtr MyAtlasManager::GetMaterialSprite(const std::string& strNo) const {
    return From(_atlMat, kAtlasMat, "icon_material_" + strNo);
}

platform::SpritePtr MyAtlasManager::GetEtcSprite(const std::string& strName) const {
    return From(_atlEtc, kAtlasEtc, strName);
}

// Codes other than 0, 1 and 2 give no sprite and no warning, as From is not reached.
platform::SpritePtr MyAtlasManager::GetEtcSprite(int iCode) const {
    switch (iCode) {
        case 0: return From(_atlEtc, kAtlasEtc, "icon_gold");
        case 1: return From(_atlEtc, kAtlasEtc, "icon_cash");
        case 2: return From(_atlEtc, kAtlasEtc, "icon_stamina");
        default: return nullptr;
    }
}

platform::SpritePtr MyAtlasManager::GetBgMaterial() const {
    return From(_atlEtc, kAtlasEtc, "bg_slot_material");
}

// The class goes into the name unchecked; one without a background in the atlas ends as a warning
// in From.
platform::SpritePtr MyAtlasManager::GetBgEquip(int iClass) const {
    return From(_atlEtc, kAtlasEtc, fmt::format("bg_slot_class_{}", iClass));
}

platform::SpritePtr MyAtlasManager::GetEtcSprite_ItemSlotBg() const {
    return From(_atlEtc, kAtlasEtc, "bg_slot_empty");
}

platform::SpritePtr MyAtlasManager::GetEtcSprite_Skill(const std::string& strNo) const {
    return From(_atlEtc, kAtlasEtc, "icon_skill_" + strNo);
}

// In each hundred only 1 to 6 count: 203 gives the weapon image, while 200 and 207 give the empty
// name.
std::string MyAtlasManager::RandomSpriteName(int t) {
    if (t == 101) return "icon_material_random";
    if (t >= 201 && t <= 206) return "item_weapon_random";
    if (t >= 301 && t <= 306) return "item_armor_random";
    if (t >= 401 && t <= 406) return "item_helmet_random";
    if (t >= 501 && t <= 506) return "item_accessory_random";
    if (t >= 601 && t <= 606) return "item_drone_random";
    if (t >= 9901 && t <= 9906) return "item_equipment_random";
    return {};
}

platform::SpritePtr MyAtlasManager::GetRandomSprite(int iRewardType) const {
    std::string name = RandomSpriteName(iRewardType);
    if (name.empty()) return nullptr;
    // 101 is the one random type whose image lies in the material atlas.
    return iRewardType == 101 ? From(_atlMat, kAtlasMat, name) : From(_atlItem, kAtlasItem, name);
}

// Maps a reward type to a sprite name and the atlas that holds it. Type 41 uses strNo whole, so
// "41320305" gives "item_41320305", where EquipSpriteName would give "item_41020301". Type 42 uses
// it whole as well, and the other types ignore it.
std::string MyAtlasManager::RewardSpriteName(int t, const std::string& strNo, RewardAtlas* atlas) {
    RewardAtlas where = RewardAtlas::None;
    std::string name;
    if (t == 11 || t == 12) {
        where = RewardAtlas::Etc, name = "icon_gold";
    } else if (t == 21 || t == 22) {
        where = RewardAtlas::Etc, name = "icon_cash";
    } else if (t == 31) {
        where = RewardAtlas::Etc, name = "icon_stamina";
    } else if (t == 41) {
        where = RewardAtlas::Item, name = "item_" + strNo;
    } else if (t == 42) {
        where = RewardAtlas::Mat, name = "icon_material_" + strNo;
    } else if (t == 101) {
        where = RewardAtlas::Mat, name = "icon_material_random";
    } else if ((t >= 201 && t <= 206) || (t >= 301 && t <= 306) || (t >= 401 && t <= 406) ||
               (t >= 501 && t <= 506) || (t >= 601 && t <= 606)) {
        // Every random equipment reward shows the weapon image here, whatever its part.
        where = RewardAtlas::Item, name = "item_weapon_random";
    }
    // Null is allowed for callers that want the name alone. Otherwise the value is written on
    // every path, None included, so the caller's old value never survives.
    if (atlas) *atlas = where;
    return name;
}

platform::SpritePtr MyAtlasManager::GetRewardSprite(int iRewardType, const std::string& strNo) const {
    RewardAtlas where = RewardAtlas::None;
    std::string name = RewardSpriteName(iRewardType, strNo, &where);
    // An unlisted type arrives as None and returns no sprite without a warning.
    switch (where) {
        case RewardAtlas::Etc: return From(_atlEtc, kAtlasEtc, name);
        case RewardAtlas::Item: return From(_atlItem, kAtlasItem, name);
        case RewardAtlas::Mat: return From(_atlMat, kAtlasMat, name);
        default: return nullptr;
    }
}

// Enemy 0 has no numbered image and takes the unknown one; enemy 7 gives "slime_7".
platform::SpritePtr MyAtlasManager::GetSlimeLogBookIcon(int iEnemyNo) const {
    return From(_atlSlimeLogBook, kAtlasSlimeLogBook,
                iEnemyNo == 0 ? std::string("slime_unknown") : fmt::format("slime_{}", iEnemyNo));
}

// Only HELL has its own images: chapter 3 gives "img_chapter_hell3" there and "img_chapter3" in
// every other mode.
platform::SpritePtr MyAtlasManager::GetChapterImg(int iChapter, GameMode eMode) const {
    return From(_atlChapterImg, kAtlasChapterImg,
                eMode == GameMode::HELL ? fmt::format("img_chapter_hell{}", iChapter)
                                        : fmt::format("img_chapter{}", iChapter));
}

platform::SpritePtr MyAtlasManager::GetRelicSprite(const std::string& strNo) const {
    return From(_atlRelic, kAtlasRelic, "Relic_" + strNo);
}

platform::SpritePtr MyAtlasManager::GetRelicSprite_IconBg(const std::string& strRank) const {
    return From(_atlRelic, kAtlasRelic, "Relic_Bg_" + strRank);
}

platform::SpritePtr MyAtlasManager::GetRelicSprite_DescBg(const std::string& strRank) const {
    return From(_atlRelic, kAtlasRelic, "bg_relic_script_" + strRank);
}

// The name is used as given, so an empty one quietly returns none. The prefixed relic getters turn
// an empty number or rank into a bare prefix, which is still looked up.
platform::SpritePtr MyAtlasManager::GetRelicSpriteFullName(const std::string& strName) const {
    return From(_atlRelic, kAtlasRelic, strName);
}

platform::SpritePtr MyAtlasManager::GetCharacterSprite(const std::string& strNo) const {
    return From(_atlCharacter, kAtlasCharacter, "image_PC_" + strNo);
}

// Takes the complete sprite name, without the "image_PC_" prefix that GetCharacterSprite adds.
platform::SpritePtr MyAtlasManager::GetCharacterSpriteAll(const std::string& strName) const {
    return From(_atlCharacter, kAtlasCharacter, strName);
}

platform::SpritePtr MyAtlasManager::GetAchievementIcon(int iType) const {
    return From(_atlAchieveIcon, kAtlasAchieveIcon, fmt::format("icon_ac_{}", iType));
}

}  // namespace qm
