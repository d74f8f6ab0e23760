// The battle loadout scaled by level, the stat block and its getters with their caps, and the
// epic options collected from the loadout with their rolls and the boss-kill heal.
#include "battle/PlayerFixture.hpp"
#include "foundation/tables/JsonData_Total.hpp"

namespace qm::test {
namespace {

// Adds nothing of its own: the account, the player and the Equip helper come from PlayerWorld.
// Equipment goes in before StartBattle, which builds the loadout and the stat block; player is
// read after it.
class PlayerStats : public PlayerWorld {};

// All cases run in one world, so the loop itself has to undo what a case leaves behind: the
// inventory is cleared at the top and the talent levels are zeroed at the bottom.
TEST_F(PlayerStats, LoadoutAndStatBlockFollowTheEquippedItemsAndTheirLevels) {
    struct Item {
        const char* no;
        int32_t level;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::vector<int32_t> talents;  // levels of talent indexes 0, 1, 2 ...
        Equip_Weapon weapon;
        // attack and hpMax are the values held in the stat block, while hpMaxNow is what the
        // getter returns once the HP rate is applied. They differ in the talent case: 500 in the
        // block, 500 x 1.1 = 550 from the getter.
        int32_t attack, hpMax, hpMaxNow;
        float attackSpeed, drRate;
    };
    // Character 10001: HP 500, At 35. The empty weapon slot shoots 2 a second.
    const Case cases[] = {
        {"nothing equipped", {}, {}, Equip_Weapon::NO_WEAPON, 35, 500, 500, 2.0f, 0},
        {"rifle at level 1 keeps its table values",
         {{"41010101", 1}},
         {},
         Equip_Weapon::AR,
         55,
         500,
         500,
         2.0f,
         0},
        {"rifle at level 5: 20 + 2 x 4", {{"41010101", 5}}, {}, Equip_Weapon::AR, 63, 500, 500, 2.0f, 0},
        {"shotgun: a fifth of 110, truncated",
         {{"41010301", 1}},
         {},
         Equip_Weapon::SHOTGUN,
         57,
         500,
         500,
         1.0f,
         0},
        {"shotgun at level 3: 128 x 0.2 = 25.6",
         {{"41010301", 3}},
         {},
         Equip_Weapon::SHOTGUN,
         60,
         500,
         500,
         1.0f,
         0},
        {"armour at level 3: HP 60 + 5 x 2",
         {{"41010101", 1}, {"41020101", 3}},
         {},
         Equip_Weapon::AR,
         55,
         570,
         570,
         2.0f,
         0.02f},
        {"HP talent level 10: rate 0.1", {{"41010101", 1}}, {10}, Equip_Weapon::AR, 55, 500, 550, 2.0f, 0},
    };
    // Attack is the character's 35 plus the weapon's share. The level 5 rifle gives 35 + 20 + 2 x
    // 4 = 63. The level 3 shotgun gives 35 + 25 = 60, because 25.6 is truncated; rounding would
    // give 61.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account->GetGameData_Inven_Equip().clear();
        for (const Item& i : c.items) Equip(i.no, i.level);
        for (std::size_t t = 0; t < c.talents.size(); ++t)
            account->_inGameDataUserLevel._listCommonStatLv[t] = c.talents[t];
        StartBattle();
        EXPECT_EQ(manager().GetCurrentWeapon(), c.weapon);
        // The weapon enum doubles as the index into the skin list. NO_WEAPON is negative, so it
        // matches no index and leaves just the empty-hands object active.
        const int kind = static_cast<int>(c.weapon);
        EXPECT_EQ(player->_goWeaponSkinEmpty->activeSelf(), kind < 0);
        for (std::size_t i = 0; i < player->_listWeaponSkin.size(); ++i)
            EXPECT_EQ(player->_listWeaponSkin[i]->activeSelf(), static_cast<int>(i) == kind) << "skin " << i;
        EXPECT_EQ(player->GetPlayerStat()->_iAttack, c.attack);
        EXPECT_EQ(player->GetAttack(), c.attack);
        EXPECT_EQ(player->GetPlayerStat()->_iHpMax, c.hpMax);
        EXPECT_EQ(player->GetHpMax(), c.hpMaxNow);
        EXPECT_EQ(player->GetCurrentHp(), c.hpMaxNow) << "a run starts at full HP";
        EXPECT_FLOAT_EQ(player->GetAttackSpeed(), c.attackSpeed);
        EXPECT_FLOAT_EQ(player->GetDRRate(), c.drRate);
        // A case writes just the talents it lists, so without this reset a case added after the HP
        // talent one would inherit its level 10 and expect the wrong maximum HP.
        account->_inGameDataUserLevel._listCommonStatLv.assign(8, 0);
    }
    // The level never reaches the table row.
    EXPECT_EQ(EquipmentManager::_this->FindEquipment("41010101")->At, 20);
}

// With armour alone equipped the loadout still has two entries, since the empty weapon slot is
// filled by a table row ahead of the armour.
TEST_F(PlayerStats, EmptyWeaponSlotIsTheTableRowAtTheHeadAndShowsTheEmptyHands) {
    Equip("41020101", 1);
    StartBattle();
    const auto& loadout = EquipmentManager::_this->GetEquipedItem();
    // ASSERT rather than EXPECT, because the lines below index the first entry and must not run on
    // an empty loadout.
    ASSERT_EQ(loadout.size(), 2u);
    EXPECT_EQ(loadout[0]->No, "41010100");
    EXPECT_EQ(loadout[0].get(), EquipmentManager::_this->FindEquipment("41010100"))
        << "the row itself, not a copy";
    EXPECT_EQ(manager().GetCurrentWeapon(), Equip_Weapon::NO_WEAPON);
    EXPECT_TRUE(player->_goWeaponSkinEmpty->activeSelf());
    for (const auto& skin : player->_listWeaponSkin) EXPECT_FALSE(skin->activeSelf());
    // A part that is not equipped reads as an empty row, never none.
    EXPECT_EQ(manager().FindEquipedItemData(static_cast<int32_t>(Equipment::HAT)).No, "");
    EXPECT_EQ(manager().GetCurrentHat(), -1);
    EXPECT_EQ(manager().GetCurrenDrone(), -1);
}

// Two rows describe a drone. Its drone data grows by At_Up for each level above the first, 15 + 1
// x (3 - 1) = 17, while its equipment row stays at 0, so the player's attack remains 35 + 20 = 55.
TEST_F(PlayerStats, DroneAttackGrowsWithItsLevelWhileItsEquipmentRowDoesNot) {
    Equip("41010101", 1);
    Equip("41050101", 3);  // drone data At 15, equipment At_Up 1
    StartBattle();
    EXPECT_EQ(EquipmentManager::_this->GetEquipedDroneData().At, 17);
    EXPECT_EQ(manager().FindEquipedItemData(static_cast<int32_t>(Equipment::DRONE)).At, 0);
    EXPECT_EQ(player->GetPlayerStat()->_iAttack, 55);
    EXPECT_NE(manager().GetCurrenDrone(), -1);
}

TEST_F(PlayerStats, ChancesAreCappedAtNineTenthsAndOtherGettersAreNot) {
    StartBattle();
    struct Case {
        float stat;
        float expected;
    };
    // The values sit below, on and above the 0.9 cap. The getters apply it to what they return, so
    // 0.95 and 1.5 both read as 0.9.
    for (const Case c : {Case{0.85f, 0.85f}, Case{0.9f, 0.9f}, Case{0.95f, 0.9f}, Case{1.5f, 0.9f}}) {
        // One number feeds all three chances. The other arguments stay the same through the loop,
        // and the checks after it build on them: HP 333, attack speed 2 and move speed 0.1.
        player->PlayerInfoSetting(333, 100, 2, c.stat, c.stat, c.stat, 0.1f);
        EXPECT_FLOAT_EQ(player->GetCriChance(), c.expected);
        EXPECT_FLOAT_EQ(player->GetDodChance(), c.expected);
        EXPECT_FLOAT_EQ(player->GetDRRate(), c.expected);
    }
    // 333 x 1.1 = 366.3, which the integer getter cuts to 366.
    player->GetPlayerStat()->_fHpRate = 0.1f;
    EXPECT_EQ(player->GetHpMax(), 366) << "366.3 truncated";
    EXPECT_EQ(player->GetHpMaxNoRelic(), 366);
    // Skill bonuses and debuffs enter the speeds at every read.
    player->UseAddStat_AttackSpeed(0.5f);
    // The debuff is a plain factor, whereas the skill bonus is added to 1 first: 2 x (1 + 0.5) x
    // 0.5 = 1.5.
    player->_fAtkSpeed_Debuffs = 0.5f;
    EXPECT_FLOAT_EQ(player->GetAttackSpeed(), 2 * 1.5f * 0.5f);
    // A bonus of 1 doubles the base speed, 0.1 x (1 + 1) = 0.2, with no cap applied.
    player->UseAddStat_MoveSpeed(1);
    EXPECT_FLOAT_EQ(player->GetMoveSpeed(), 0.2f);
}

TEST_F(PlayerStats, EpicOptionsOfAnItemAreThoseOfItsClassAndEveryLowerClassOfItsGroup) {
    struct Case {
        const char* no;
        float firstDamage, criticalDmg;
    };
    // Group 101: class 4 first-hit 0.2, class 5 critical 0.3.
    for (const Case c : {Case{"41010101", 0, 0}, Case{"41010104", 0.2f, 0}, Case{"41010105", 0.2f, 0.3f}}) {
        SCOPED_TRACE(c.no);
        account->GetGameData_Inven_Equip().clear();
        Equip(c.no, 1);
        EpicOptionManager& epic = *EpicOptionManager::_this;
        // Zeroed before StartBattle collects the options, so the readings below come from this
        // case's item and not from the one before.
        epic._fFirstDamage = epic._fCriticalDmg = 0;
        StartBattle();
        EXPECT_FLOAT_EQ(epic.FirstDamage(), c.firstDamage);
        EXPECT_FLOAT_EQ(epic.CriticalDmg(), c.criticalDmg);
    }
}

TEST_F(PlayerStats, EpicOptionSumsLastValuesAndFixedCounts) {
    auto& options = JsonDataManager::_this->jsonDataTotal->listEquipOptionData;
    // The columns are group, class, option type and value. The rifle belongs to group 101 and the
    // armour to group 201. Type 99 stands for a type the collector does not know, and the zero
    // values on types 3 and 4 show that the presence of those rows is enough.
    options = {{101, 1, 1, 0.1f}, {201, 1, 1, 0.15f}, {101, 1, 2, 0.4f}, {201, 1, 2, 0.6f},
               {101, 1, 17, 0.25f}, {201, 1, 99, 5.0f}, {201, 1, 4, 0}, {101, 1, 3, 0},
               {101, 1, 5, 0.3f}, {201, 1, 5, 0.2f}, {101, 2, 18, 1.0f}};
    // The rows were replaced after the equipment manager had been set up, so it has to be
    // initialised again to work from them.
    EquipmentManager::_this->Init(JsonDataManager::_this->jsonDataTotal);
    EpicOptionManager& epic = *EpicOptionManager::_this;
    EXPECT_EQ(epic.SniperPenetrateCount(), 2) << "before any option";
    Equip("41010101", 1);
    Equip("41020101", 1);
    StartBattle();
    EXPECT_FLOAT_EQ(epic.FirstDamage(), 0.25f) << "type 1 adds up";
    // Group 201 comes last both in the rows and in the order of equipping, so its 0.6 replaces the
    // rifle's 0.4 instead of adding to it. Type 5 below goes the same way, 0.2 over 0.3.
    EXPECT_FLOAT_EQ(epic.FireSmgDamageUp(), 0.6f) << "type 2 keeps the last row";
    EXPECT_EQ(epic.FireSmgDamageUpCount(), 5);
    EXPECT_EQ(epic.SniperPenetrateCount(), 3) << "type 4: the sniper shot ends at its third enemy";
    EXPECT_TRUE(epic.IsShotgunReloadCancle());
    EXPECT_FLOAT_EQ(epic.BombRange(), 0.2f) << "type 5 keeps the last row";
    EXPECT_FLOAT_EQ(epic.HealBossKill(), 0) << "a class-2 row is above the class-1 items";
    // The move-speed option scales the stat block's base move speed.
    EXPECT_FLOAT_EQ(player->GetPlayerStat()->_fMoveSpeed, player->_fMoveSpeed * 1.25f);
}

TEST_F(PlayerStats, IgnoreRollsAreAFreshDrawEveryReading) {
    StartBattle();
    EpicOptionManager& epic = *EpicOptionManager::_this;
    int body = 0, projectile = 0, half = 0;
    // The chances are rewritten on each pass, so one loop covers a chance of 0, chances of 1 and
    // above, and an even chance.
    for (int i = 0; i < 200; ++i) {
        epic._fCollisionIgnoreChance_Body = 0;
        epic._fCollisionIgnoreChance_Projectile = i % 2 ? 1.0f : 1.5f;
        body += epic.IsCollisionIgnore_Body();
        projectile += epic.IsCollisionIgnore_Projectile();
        epic._fCollisionIgnoreChance_Body = 0.5f;
        half += epic.IsCollisionIgnore_Body();
    }
    EXPECT_EQ(body, 0);
    EXPECT_EQ(projectile, 200);
    // An even chance gives about 100 hits in 200 draws with a spread near 7, so the bounds leave
    // more than five spreads on either side. A roll drawn once and kept would give 0 or 200 and
    // fail.
    EXPECT_GT(half, 60);
    EXPECT_LT(half, 140);
}

TEST_F(PlayerStats, BossKillHealsAShareOfMaxHpAndShowsIt) {
    StartBattle();
    EpicOptionManager& epic = *EpicOptionManager::_this;
    // HP is lowered first because a run starts at the full 500, where a heal could not show. The
    // heal is 0.1 x 500 = 50, taken from the maximum and not from the current 400.
    player->SetHp(400);
    epic.EpicOptionFunc();
    EXPECT_EQ(player->GetCurrentHp(), 400) << "no heal without the option";
    epic._fHealBossKill = 0.1f;
    epic.EpicOptionFunc();
    EXPECT_EQ(player->GetCurrentHp(), 450);
    ASSERT_FALSE(texts->_listShown.empty());
    EXPECT_EQ(texts->_listShown.back().text, "50");
    EXPECT_EQ(texts->_listShown.back().color, GameDataDefine::_gColorEnergy);
}

}  // namespace
}  // namespace qm::test
