#pragma once
// JsonData_Total: the table set, one list of rows per table. Its fields are exactly the
// 62 keys of the merged table text, in the design sheet's order; each holds the rows of that table in table
// order. The rows belong to the set: readers share the set (std::shared_ptr) and copy a row or a list
// before changing it for one use. Only the lookups that settle it when they are created change it in
// place (relic kinds, the log book's and the weekly tab's order, the review build's character
// order); every other reader takes it as std::shared_ptr<const JsonData_Total>.
#include <cstddef>
#include <vector>

#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "foundation/tables/StageRows.hpp"

namespace qm {

// The one list of the tables: X(row type, key), in the design sheet's order.
#define QM_TABLE_SET(X)                                       \
    X(AchievementData, listAchievementData)                   \
    X(AchievementRewardData, listAchievementRewardData)       \
    X(ADRewardData, listADRewardData)                         \
    X(BossRewardData, listBossRewardData)                     \
    X(ChapterData, listChapterData)                           \
    X(CharacterData, listCharacterData)                       \
    X(CharacterStatData, listCharacterStatData)               \
    X(CharacterTalentData, listCharacterTalentData)           \
    X(CharacterUpgradeData, listCharacterUpgradeData)         \
    X(CoeData, listCoeData)                                   \
    X(DevilRewardData, listDevilRewardData)                   \
    X(DroneData, listDroneData)                               \
    X(DropEquipData, listDropEquipData)                       \
    X(DropMaterialData, listDropMaterialData)                 \
    X(EnemyData, listEnemyData)                               \
    X(EquipOptionData, listEquipOptionData)                   \
    X(EquipDismantleClassData, listEquipDismantleClassData)   \
    X(EquipDismantleLvData, listEquipDismantleLvData)         \
    X(EquipmentData, listEquipmentData)                       \
    X(EquipmentUpgradeCost, listEquipmentUpgradeCost)         \
    X(MaterialData, listMaterialData)                         \
    X(PopupShopRewardData, listPopupShopDailyData)            \
    X(PopupShopRewardData, listPopupShopLimitData)            \
    X(PopupShopRewardData, listPopupShopWeeklyData)           \
    X(PopupShopRewardData, listPopupShopFirstData)            \
    X(ShopProductData, listShopProductData)                   \
    X(PushData, listPushData)                                 \
    X(RelicData, listRelicData)                               \
    X(RelicRewardData, listRelicRewardData)                   \
    X(SeasonData, listSeasonData)                             \
    X(SeasonRewardData, listSeasonRewardData)                 \
    X(ShopBoxData, listShopBoxData)                           \
    X(ShopBoxRewardData, listShopBoxRewardData)               \
    X(ShopProductRewardData, listShopProductRewardData)       \
    X(ShopRandomRewardData, listShopRandomRewardData)         \
    X(SoundData, listSoundData)                               \
    X(StageEnemyMajor, listStageEnemyMajor)                   \
    X(StageEnemyNormal, listStageEnemyNormal)                 \
    X(StageData, listStageData)                               \
    X(StageWaveData, listStageWaveData)                       \
    X(StageInstantData, listStageInstantData)                 \
    X(StageBossData, listStageBossData)                       \
    X(StoreRewardData, listStoreRewardData)                   \
    X(TimeRewardData, listTimeRewardData)                     \
    X(TombRewardData, listTombRewardData)                     \
    X(UserLvData, listUserLvData)                             \
    X(CharacterSkillData, listCharacterSkillData)             \
    X(StartRewardData, listStartRewardData)                   \
    X(TutorialData, listTutorialData)                         \
    X(NPCChanceData, listNPCChanceData)                       \
    X(ADChanceData, listADChanceData)                         \
    X(DoctorRewardData, listDoctorRewardData)                 \
    X(ErrorCodeData, listErrorCodeData)                       \
    X(SlimeBookData, listSlimeBookData)                       \
    X(TimeAttackAndDailyRelicData, listTimeAttackRelicData)   \
    X(TimeAttackGradeData, listTimeAttackGradeData)           \
    X(TimeAttackRewardData, listTimeAttackRewardData)         \
    X(TimeAttackAndDailyRelicData, listDailyDungeonRelicData) \
    X(DailyDungeonRewardData, listDailyDungeonRewardData)     \
    X(LocalizingData, listLocalizingData)                     \
    X(LocalizingData, listLocalizingData_JsonFile)            \
    X(LocalizingData, listLocalizingData_Scene)

struct JsonData_Total {
#define QM_TABLE_FIELD(Row, key) std::vector<Row> key;
    QM_TABLE_SET(QM_TABLE_FIELD)
#undef QM_TABLE_FIELD

    static constexpr std::size_t kTableCount = 62;

    // Calls fn(key, list) for every table, in the design sheet's order.
    template <typename Fn>
    void ForEachTable(Fn&& fn) {
#define QM_TABLE_VISIT(Row, key) fn(#key, key);
        QM_TABLE_SET(QM_TABLE_VISIT)
#undef QM_TABLE_VISIT
    }
    template <typename Fn>
    void ForEachTable(Fn&& fn) const {
#define QM_TABLE_VISIT(Row, key) fn(#key, key);
        QM_TABLE_SET(QM_TABLE_VISIT)
#undef QM_TABLE_VISIT
    }
};

// Writes every table in the design sheet's order; reads every key that is present (a missing key leaves its
// list empty). The table loader (TableLoader.hpp) reads with error positions and checks.
template <typename BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const JsonData_Total& total) {
    j = BasicJsonType::object();
    total.ForEachTable([&](const char* key, const auto& list) { j[key] = list; });
}
template <typename BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, JsonData_Total& total) {
    total.ForEachTable([&](const char* key, auto& list) {
        if (auto it = j.find(key); it != j.end() && !it->is_null()) it->get_to(list);
    });
}

}  // namespace qm
