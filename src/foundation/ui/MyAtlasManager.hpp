#pragma once
// MyAtlasManager: every icon of the screens by name, so the naming rules of item, material,
// relic, reward, character, chapter and log-book images live in one place. Each lookup returns
// the sprite of its atlas, or none (an empty image) when the atlas lacks it or the code is not
// one of the listed ones; a miss of a name is logged with the atlas and the name.
//
// The atlases are packaged manifests in the folder "Sprites" (one per atlas, named after it);
// LoadPackagedAtlases registers them with the World's sprite registry and AssignAtlases sets the
// nine fields as a scene builder would.
#include <string>
#include <string_view>

#include "foundation/GameDataDefine.hpp"
#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Sprite.hpp"

namespace qm {

class MyAtlasManager : public Manager<MyAtlasManager> {
public:
    static constexpr std::string_view kFolder = "Sprites";
    // Names of the packaged atlases, in the order of the fields below.
    static constexpr std::string_view kAtlasRelic = "Relic";
    static constexpr std::string_view kAtlasWealth = "Wealth";
    static constexpr std::string_view kAtlasItem = "Item";
    static constexpr std::string_view kAtlasMat = "Mat";
    static constexpr std::string_view kAtlasCharacter = "Character";
    static constexpr std::string_view kAtlasEtc = "Etc";
    static constexpr std::string_view kAtlasChapterImg = "ChapterImg";
    static constexpr std::string_view kAtlasAchieveIcon = "AchieveIcon";
    static constexpr std::string_view kAtlasSlimeLogBook = "SlimeLogBook";

    platform::SpriteAtlasPtr _atlRelic;
    platform::SpriteAtlasPtr _atlWealth;  // read by nothing
    platform::SpriteAtlasPtr _atlItem;
    platform::SpriteAtlasPtr _atlMat;
    platform::SpriteAtlasPtr _atlCharacter;
    platform::SpriteAtlasPtr _atlEtc;
    platform::SpriteAtlasPtr _atlChapterImg;
    platform::SpriteAtlasPtr _atlAchieveIcon;
    platform::SpriteAtlasPtr _atlSlimeLogBook;

    void Awake() override;
    void OnDestroy() override;

    // Registers every manifest of the folder "Sprites" with the sprite registry; returns how many
    // atlases it registered. A manifest that cannot be read is reported and skipped.
    static int LoadPackagedAtlases(platform::World& world);
    // Sets the nine atlases from the sprite registry by their names.
    void AssignAtlases();

    platform::SpritePtr GetEquipSprite(const std::string& strNo) const;
    platform::SpritePtr GetMaterialSprite(const std::string& strNo) const;
    platform::SpritePtr GetEtcSprite(const std::string& strName) const;
    platform::SpritePtr GetEtcSprite(int iCode) const;
    platform::SpritePtr GetBgMaterial() const;
    platform::SpritePtr GetBgEquip(int iClass) const;
    platform::SpritePtr GetEtcSprite_ItemSlotBg() const;
    platform::SpritePtr GetEtcSprite_Skill(const std::string& strNo) const;
    platform::SpritePtr GetRandomSprite(int iRewardType) const;
    platform::SpritePtr GetRewardSprite(int iRewardType, const std::string& strNo) const;
    platform::SpritePtr GetSlimeLogBookIcon(int iEnemyNo) const;
    platform::SpritePtr GetChapterImg(int iChapter, GameMode eMode) const;
    platform::SpritePtr GetRelicSprite(const std::string& strNo) const;
    platform::SpritePtr GetRelicSprite_IconBg(const std::string& strRank) const;
    platform::SpritePtr GetRelicSprite_DescBg(const std::string& strRank) const;
    platform::SpritePtr GetRelicSpriteFullName(const std::string& strName) const;
    platform::SpritePtr GetCharacterSprite(const std::string& strNo) const;
    platform::SpritePtr GetCharacterSpriteAll(const std::string& strName) const;
    platform::SpritePtr GetAchievementIcon(int iType) const;

    // The sprite names behind the lookups; empty where the lookup gives none.
    static std::string EquipSpriteName(const std::string& strNo);
    static std::string RandomSpriteName(int iRewardType);
    // The name and whether it comes from the item, material or etc atlas.
    enum class RewardAtlas { None, Item, Mat, Etc };
    static std::string RewardSpriteName(int iRewardType, const std::string& strNo, RewardAtlas* atlas);

private:
    platform::SpritePtr From(const platform::SpriteAtlasPtr& atlas, std::string_view atlasName,
                             const std::string& sprite) const;
};

}  // namespace qm
