/*
 * Sets one player object up for a battle and answers questions about its loadout. Init comes
 * first: it stores the equipped list and the player object matching the selected character, hides
 * the rest and hands the chosen one to the bars, weapon and skill scripts. The room methods and
 * loadout queries then read _scrPlayer and _listPlayerEquipedItem. A room starts in EnterMapStart,
 * which shows the portal whose action lets the player in; EnterMapFinish shows the range ring and
 * starts the skill, and EnterPortal puts portal and ring away again. Scene references are tested
 * before use, so a missing one skips its step.
 */
#include "battle/PlayerManager.hpp"

#include <fmt/format.h>

#include "abilities/Drone.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/core/Log.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
void Hide(const platform::Ref<platform::GameObject>& go) {
    if (auto* o = go.get()) o->SetActive(false);
}
}  // namespace

// Publishes this manager and gives LookupContext a way to ask for the equipped drone. The hook
// captures nothing and looks _this up at each call, so once the manager is gone it answers -1, the
// same value as for no drone.
void PlayerManager::Awake() {
    _this = this;
    LookupContext::_getCurrenDrone = [] {
        PlayerManager* self = _this.get();
        return self ? self->GetCurrenDrone() : -1;
    };
    hookInstalled_ = true;
}

void PlayerManager::Start() {
    for (const auto& p : _listPlayer)
        if (Player* player = p.get()) player->gameObject()->SetActive(false);
}

void PlayerManager::OnDestroy() {
    // Another manager may have taken over _this by now; its registration and hook must survive the
    // end of this one.
    if (_this.get() != this) return;
    if (hookInstalled_) LookupContext::_getCurrenDrone = nullptr;
    _this.reset();
}

// [SECTION] start-up

void PlayerManager::Init() {
    Hide(_goRevive);
    Hide(_effectDebuffMoveSlow);
    Hide(_effectDebuffAtkSSlow);
    Hide(_effectDebuffAtkCancle);
    Hide(_effectHitted);
    for (const auto& d : _listDrone)
        if (Drone* drone = d.get()) drone->gameObject()->SetActive(false);

    // Must come before the weapon script's Init below, which reads its weapon from this list.
    // Entries added to or removed from the equipment afterwards don't show up here until Init runs
    // again.
    if (EquipmentManager* equipment = EquipmentManager::_this.get())
        _listPlayerEquipedItem = equipment->GetEquipedItem();

    PlayerDataManager* characters = PlayerDataManager::_this.get();
    // The lobby sets the character; a battle entered without it plays the one in use.
    if (characters && !characters->GetPlayerNormalData())
        if (auto inUse = LookupContext::GetCharacterInUse()) characters->SetPlayerNormalData(inUse->number);
    // Still null when neither the lobby nor the character in use gave a number. The loop then
    // hides each object, chooses none, and the check after it logs an error.
    const CharacterData* selected = characters ? characters->GetPlayerNormalData() : nullptr;
    for (const auto& p : _listPlayer) {
        Player* player = p.get();
        if (!player) continue;
        if (!selected || player->_strPlayerNo != selected->No) {
            player->gameObject()->SetActive(false);
            continue;
        }
        _scrPlayer = player;
        // The stats have to be in place before the bars read current HP, maximum HP and shield a
        // few lines below.
        player->PlayerInfoSetting();
        if (PlayerUI* bars = _scrCharacterUI.get()) {
            bars->Init(selected->Skill_No, player->transform(), PlayerUI::kHeight, false);
            // The variant without delay, so that the trailing bar starts level with the HP bar and
            // doesn't drain at the start of a battle.
            bars->SetHpGage_NoDelay(static_cast<float>(player->GetCurrentHp()),
                                    static_cast<float>(player->GetPlayerStat()->_iHpMax),
                                    static_cast<float>(player->GetCurrentShield()));
            bars->gameObject()->SetActive(false);
        }
        if (UIManager* hud = UIManager::_this.get()) hud->SetRelicExpGage(0);
        player->InitCharacterUI(_scrCharacterUI.get());
        player->Init();
        // Player and bars both stay inactive after set-up; the player gets its EnterMap call from
        // the portal's action.
        player->gameObject()->SetActive(false);
        if (AnimationFunction* portal = _animFuncPlayerSpawn.get()) {
            // The action outlives this call, so it holds a Ref and looks the player up when it
            // fires; a player destroyed in between makes it do nothing.
            platform::Ref<Player> chosen(player);
            portal->SetAction({[chosen] {
                if (Player* pl = chosen.get()) pl->EnterMap();
            }});
        }
        if (Player_Fire* fire = _scrPlayerFire.get()) fire->Init(player);
        if (SkillManager* skill = _scrPlayerSkill.get()) skill->Init(player);
        player->SetScript(_scrPlayerFire.get());
    }
    if (!_scrPlayer)
        platform::LogError("PlayerManager: no player object for character \"{}\"",
                           selected ? selected->No : "");
    if (JoyStickMovement* stick = JoyStickMovement::_this.get()) stick->Init();
}

// [SECTION] rooms

void PlayerManager::EnterMapStart() {
    if (Player* player = _scrPlayer.get()) player->Resetting();
    // Follows Resetting because EnablePortal copies the player's position as it stands at that
    // moment.
    EnablePortal(true);
}

// Moves the portal under the player in x and z and keeps the portal's own height, then shows or
// hides it. Without a player it is switched where it stands.
void PlayerManager::EnablePortal(bool bEnable) {
    AnimationFunction* portal = _animFuncPlayerSpawn.get();
    Player* player = _scrPlayer.get();
    if (!portal) return;
    if (player) {
        const platform::Vector3 p = player->GetMyTransform()->position();
        portal->transform()->SetPosition({p.x, portal->transform()->position().y, p.z});
    }
    portal->gameObject()->SetActive(bEnable);
}

void PlayerManager::EnterMapFinish() {
    if (Player_Fire* fire = _scrPlayerFire.get())
        if (RangeIndicator* ring = fire->_scrRangeIndicator.get()) {
            // The range is read here, at room entry, so relics and debuffs in force now are in the
            // ring's size. Later changes need a SetFireRange call on the weapon script.
            ring->gameObject()->SetActive(true);
            ring->EnableRange();
            ring->SetRange(fire->GetPlayerFireRange());
        }
    if (SkillManager* skill = _scrPlayerSkill.get()) skill->StartSkill();
}

void PlayerManager::EnterPortal() {
    EnablePortal(false);
    if (Player_Fire* fire = _scrPlayerFire.get())
        if (RangeIndicator* ring = fire->_scrRangeIndicator.get()) ring->gameObject()->SetActive(false);
    if (Player* player = _scrPlayer.get()) player->EnterPortal();
}

void PlayerManager::PlayerRevive() {
    // Time resumes before the player is looked up, so the game runs on even when there is no
    // player to revive.
    if (TimeManager* time = TimeManager::_this.get()) time->Play();
    Player* player = _scrPlayer.get();
    if (!player) return;
    player->Revive();
    if (auto* effect = _goRevive.get()) {
        // Off and on again, so that an effect still active from an earlier revive goes through
        // activation once more.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    if (Player_Fire* fire = _scrPlayerFire.get()) fire->SetLockOnEffect(true, {0, 0, 0});
    // The number shown is the full maximum HP, in the heal colour.
    if (TextEffectManager* texts = TextEffectManager::_this.get())
        texts->SetFloatingTextDmg(player->GetTargetingTrans()->position(), player->GetHpMax(),
                                  GameDataDefine::_gColorHeal, false);
}

// [SECTION] loadout queries

std::unique_ptr<EquipmentData> PlayerManager::GetEquipedItemTotalStat() const {
    // Callers have to test for null: an empty loadout gives no block at all, not one filled with
    // zeros.
    if (_listPlayerEquipedItem.empty()) return nullptr;
    // Ten fields are added up below. The others, such as part and group, keep their defaults in
    // the sum and describe no item.
    auto sum = std::make_unique<EquipmentData>();
    for (const EquipmentDataPtr& e : _listPlayerEquipedItem) {
        sum->At += e->At;
        sum->HP += e->HP;
        sum->At_Rate += e->At_Rate;
        sum->At_Speed_Rate += e->At_Speed_Rate;
        sum->Critical_Chance += e->Critical_Chance;
        sum->Dodge_Chance += e->Dodge_Chance;
        sum->DR_Rate += e->DR_Rate;
        sum->Heal_HP_Rate += e->Heal_HP_Rate;
        sum->HP_Rate += e->HP_Rate;
        sum->At_Speed += e->At_Speed;
    }
    return sum;
}

// Returns the first match in list order. The pointer belongs to the list's entry, so don't hold it
// across another Init, which replaces the list.
const EquipmentData* PlayerManager::FindPart(Equipment part) const {
    for (const EquipmentDataPtr& e : _listPlayerEquipedItem)
        if (e->Equip_Part == static_cast<int32_t>(part)) return e.get();
    return nullptr;
}

EquipmentData PlayerManager::FindEquipedItemData(int32_t iPart) const {
    const EquipmentData* e = FindPart(static_cast<Equipment>(iPart));
    return e ? *e : EquipmentData{};
}

Equip_Weapon PlayerManager::GetCurrentWeapon() const {
    // Group 100 marks the bare-handed entry and wins over a weapon listed before it. It needs its
    // own test because the subtraction below would turn it into -1.
    for (const EquipmentDataPtr& e : _listPlayerEquipedItem)
        if (e->Equip_Part == static_cast<int32_t>(Equipment::WEAPON) && e->Group == 100)
            return Equip_Weapon::NO_WEAPON;
    const EquipmentData* weapon = FindPart(Equipment::WEAPON);
    // Groups count from 101: 101 becomes weapon 0 and 103 becomes weapon 2.
    return weapon ? static_cast<Equip_Weapon>(weapon->Group - 101) : Equip_Weapon::NO_WEAPON;
}

int32_t PlayerManager::GetCurrentArmor() const {
    const EquipmentData* e = FindPart(Equipment::ARMOR);
    // Group 101 gives 0 and 104 gives 3; -1 means that no armour is equipped. Hat and drone follow
    // the same rule.
    return e ? e->Group - 101 : -1;
}

int32_t PlayerManager::GetCurrentHat() const {
    const EquipmentData* e = FindPart(Equipment::HAT);
    return e ? e->Group - 101 : -1;
}

int32_t PlayerManager::GetCurrenDrone() const {
    const EquipmentData* e = FindPart(Equipment::DRONE);
    return e ? e->Group - 101 : -1;
}

Drone* PlayerManager::GetDrone() const {
    const EquipmentData* e = FindPart(Equipment::DRONE);
    if (!e) return nullptr;
    // Drops the hundreds and counts from zero: 103 % 100 - 1 = 2, which agrees with 103 - 101 in
    // GetCurrenDrone.
    const auto kind = static_cast<Equip_Drone>(e->Group % 100 - 1);
    for (const auto& d : _listDrone) {
        Drone* drone = d.get();
        if (!drone || drone->_eDrone != kind) continue;
        // The drone's data is refreshed at each call, so a query that is const here still writes
        // to the drone object.
        if (EquipmentManager* equipment = EquipmentManager::_this.get())
            drone->_droneData = equipment->GetEquipedDroneData();
        return drone;
    }
    return nullptr;
}

// Multiplies the talent's value per level by the account's level of it. iTalentOrder counts from
// zero and the table's orders from one, so 4 pairs row 5 with levels[4]. A value of 0.02 at level
// 3 gives 0.06; a missing manager, row or level gives 0.
float PlayerManager::GetTalentValueSum(int32_t iTalentOrder) const {
    PlayerDataManager* characters = PlayerDataManager::_this.get();
    GameDataManager* account = GameDataManager::_this.get();
    if (!characters || !account || iTalentOrder < 0) return 0;
    const CharacterTalentData* row = characters->FindPlayerCommonStatData(iTalentOrder + 1);
    const auto& levels = account->GetSaveGameData_UserLevel()._listCommonStatLv;
    // The cast to an unsigned index is sound because negative orders were turned away above.
    if (!row || static_cast<std::size_t>(iTalentOrder) >= levels.size()) return 0;
    return row->Effect_Value * static_cast<float>(levels[static_cast<std::size_t>(iTalentOrder)]);
}

}  // namespace qm
