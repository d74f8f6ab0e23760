/*
 * Turns the selected character, equipment and talents into a stat block, answers stat queries from
 * it, and carries the player through room entry and animation changes. PlayerInfoSetting stores
 * base numbers and rates apart, and the getters join them, so a changed bonus counts from the next
 * read. Room entry runs from EnterMap, which holds the player, to EnterMapFinish, which brings up
 * bars, weapon and drone and then starts the stage. SetAnimation does more than pick a clip: it
 * also stops or restarts the joystick, switches the body collider and sets the dead flag, so the
 * order of calls around it matters.
 */
#include "battle/Player.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "abilities/Drone.hpp"
#include "abilities/RelicManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "enemy_projectiles/Debuffs.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
// Upper limit for critical, dodge and damage reduction, applied after the relic share is added:
// 0.7 + 0.4 reads as 0.9. Nothing limits the sum from below.
constexpr float kMaxChance = 0.9f;

// Null while no relic manager exists; the getters then count the relic share as 0.
RelicManager* Relics() {
    return RelicManager::_this.get();
}
}  // namespace

// These strings are the names the methods are looked up by, so renaming a method does not by
// itself rename its entry.
Player::Player() {
    RegisterMethod("EnterMapFinish", &Player::EnterMapFinish);
    RegisterMethod("DeadFinish", &Player::DeadFinish);
    RegisterMethod("FireAnimationFinish", &Player::FireAnimationFinish);
    RegisterMethod("BlinkMat", &Player::BlinkMat);
}

Player::~Player() = default;

void Player::OnDisable() {
    if (auto* go = _goDust.get()) go->SetActive(false);
    if (auto* go = _goAcquireItemEffect.get()) go->SetActive(false);
}

// [SECTION] stats

void Player::PlayerInfoSetting() {
    if (!_clPlayerStat) _clPlayerStat = std::make_unique<PlayerStat>();
    PlayerDataManager* characters = PlayerDataManager::_this.get();
    const CharacterData* selected = characters ? characters->GetPlayerNormalData() : nullptr;
    if (!selected)
        platform::LogError("Player: no character in use; the stats start from an empty character row");
    // The player keeps its own copy of the character row, and c below refers into that copy.
    // Without a selected character a default row stands in, so the rest can run without null
    // checks.
    _playerNormalData = std::make_unique<CharacterData>(selected ? *selected : CharacterData{});
    const CharacterData& c = *_playerNormalData;

    PlayerManager* manager = PlayerManager::_this.get();
    std::unique_ptr<EquipmentData> sum = manager ? manager->GetEquipedItemTotalStat() : nullptr;
    const EquipmentData s = sum ? *sum : EquipmentData{};
    auto talent = [&](int32_t order) { return manager ? manager->GetTalentValueSum(order) : 0.0f; };
    // Without a manager this is false, so equipment attack counts in full.
    const bool shotgun = manager && manager->GetCurrentWeapon() == Equip_Weapon::SHOTGUN;

    PlayerStat& st = *_clPlayerStat;
    st._iHpMax = c.HP + s.HP;
    // With a shotgun only a fifth of the equipment attack counts, cut to a whole number: character
    // 100 and equipment 57 give 100 + 11 = 111 instead of 157.
    st._iAttack = c.At + (shotgun ? static_cast<int32_t>(static_cast<float>(s.At) * 0.2f) : s.At);
    // Rates stay out of the base numbers. GetHpMaxRate, GetAttackRate and GetAtsRate add the 1 and
    // the relic share, so multiplying here as well would count them twice.
    st._fHpRate = talent(0) + s.HP_Rate;
    st._fAttackRate = talent(2) + s.At_Rate;
    st._fAttackSpeed = s.At_Speed;
    st._fAttackSpeedRate = talent(3) + s.At_Speed_Rate;
    st._fDRRate = c.DR_Rate + s.DR_Rate;
    st._fCriticalChance = c.Critical_Chance + s.Critical_Chance;
    st._fDodgeChance = c.Dodge_Chance + s.Dodge_Chance;
    st._fHealRate = s.Heal_HP_Rate;
    EpicOptionManager* epic = EpicOptionManager::_this.get();
    st._fMoveSpeed = _fMoveSpeed * (1 + (epic ? epic->MoveSpeed() : 0.0f));
    st._iHp = GetHpMax();
    // A value above 0 replaces the base number only; the rates still apply when a getter reads it.
    if (PlayerDataManager::_gPlayerHp > 0) st._iHpMax = PlayerDataManager::_gPlayerHp;
    if (PlayerDataManager::_gPlayerAttack > 0) st._iAttack = PlayerDataManager::_gPlayerAttack;
}

void Player::PlayerInfoSetting(float fHp, float fAttack, float fAttackSpeed, float fDRRate, float fCriChance,
                               float fDodChance, float fMoveSpeed) {
    if (!_clPlayerStat) _clPlayerStat = std::make_unique<PlayerStat>();
    PlayerManager* manager = PlayerManager::_this.get();
    const bool shotgun = manager && manager->GetCurrentWeapon() == Equip_Weapon::SHOTGUN;
    PlayerStat& st = *_clPlayerStat;
    // A fresh block drops every rate and the heal rate left by an earlier setting, so the values
    // passed in are not scaled by old talents or equipment.
    st = PlayerStat{};
    st._iHpMax = static_cast<int32_t>(fHp);
    // Here the factor covers the whole attack, since no separate equipment share is passed in.
    st._iAttack = static_cast<int32_t>(shotgun ? fAttack * 0.2f : fAttack);
    st._fAttackSpeed = fAttackSpeed;
    st._fDRRate = fDRRate;
    st._fCriticalChance = fCriChance;
    st._fDodgeChance = fDodChance;
    st._fMoveSpeed = fMoveSpeed;
    // Must follow the maximum and the cleared rates, because GetHpMax reads both.
    st._iHp = GetHpMax();
    RefreshHpBar();
}

// Stat and relic rates add up before they multiply anything: 0.2 and 0.1 give 1.3, not 1.32.
float Player::GetHpMaxRate() const {
    const float relic = Relics() ? Relics()->GetRelicHPRate() : 0.0f;
    return 1 + (_clPlayerStat ? _clPlayerStat->_fHpRate : 0.0f) + relic;
}

int32_t Player::GetHpMax() const {
    if (!_clPlayerStat) return 0;
    // The fraction is cut, not rounded: a base of 105 at 1.3 gives 136.
    return static_cast<int32_t>(GetHpMaxRate() * static_cast<float>(_clPlayerStat->_iHpMax));
}

int32_t Player::GetHpMaxNoRelic() const {
    if (!_clPlayerStat) return 0;
    return static_cast<int32_t>((1 + _clPlayerStat->_fHpRate) * static_cast<float>(_clPlayerStat->_iHpMax));
}

float Player::GetHpRate() const {
    const int32_t max = GetHpMax();
    // A maximum of 0, as when no stat block exists, yields 0 instead of a division by zero.
    return max != 0 ? static_cast<float>(GetCurrentHp()) / static_cast<float>(max) : 0.0f;
}

float Player::GetAttackRate() const {
    const float relic = Relics() ? Relics()->GetRelicAtRate() : 0.0f;
    return 1 + (_clPlayerStat ? _clPlayerStat->_fAttackRate : 0.0f) + relic;
}

int32_t Player::GetAttack() const {
    if (!_clPlayerStat) return 0;
    return static_cast<int32_t>(GetAttackRate() * static_cast<float>(_clPlayerStat->_iAttack));
}

float Player::GetAtsRate() const {
    const float relic = Relics() ? Relics()->GetRelicAtsRate() : 0.0f;
    return 1 + (_clPlayerStat ? _clPlayerStat->_fAttackSpeedRate : 0.0f) + relic;
}

// Stat and relic rates are summed in GetAtsRate, while skill bonus and debuff are factors of their
// own: 2 * 1.5 * (1 + 0.2) * (1 - 0.5) = 1.8.
float Player::GetAttackSpeed() const {
    if (!_clPlayerStat) return 0;
    return _clPlayerStat->_fAttackSpeed * GetAtsRate() * (1 + _addStat._fAttackSpeedRate) *
           (1 - _fAtkSpeed_Debuffs);
}

float Player::GetMoveSpeed() const {
    if (!_clPlayerStat) return 0;
    const float relic = Relics() ? Relics()->GetRelicMoveSpeedRate() : 0.0f;
    return _clPlayerStat->_fMoveSpeed * (1 + relic) * (1 + _addStat._fMoveSpeedRate) *
           (1 - _fMoveSpeed_Debuffs);
}

float Player::GetCriChance() const {
    const float relic = Relics() ? Relics()->GetRelicCriChance() : 0.0f;
    return std::min((_clPlayerStat ? _clPlayerStat->_fCriticalChance : 0.0f) + relic, kMaxChance);
}

// The base comes from the account's coefficient table rather than the stat block, and unlike the
// chances the result has no cap.
float Player::GetCriDmg() const {
    GameDataManager* account = GameDataManager::_this.get();
    const float relic = Relics() ? Relics()->GetRelicCriDmg() : 0.0f;
    return (account ? account->GetCoeDataValue(1) : 0.0f) + relic;
}

float Player::GetDodChance() const {
    const float relic = Relics() ? Relics()->GetRelicDodChance() : 0.0f;
    return std::min((_clPlayerStat ? _clPlayerStat->_fDodgeChance : 0.0f) + relic, kMaxChance);
}

float Player::GetDRRate() const {
    const float relic = Relics() ? Relics()->GetRelicDRRate() : 0.0f;
    return std::min((_clPlayerStat ? _clPlayerStat->_fDRRate : 0.0f) + relic, kMaxChance);
}

int32_t Player::GetSkillAttack() const {
    Player_Fire* fire = _scrFire.get();
    return fire ? fire->GetSkillAttack() : 0;
}

// [SECTION] spawn and portal

void Player::Init() {
    // Loaded once and kept; if no manager exists yet, the next Init tries again. The order matters
    // because Debuffs picks by index: 0 for sand, 1 for slow movement, 2 for slow attacks.
    if (values.empty())
        if (LocalizingManager* texts = LocalizingManager::_this.get())
            values = texts->GetLocalizingValues({"local0023", "local0024", "local0025"});
    if (!_myTransform) _myTransform = gameObject();
    if (auto* go = _goDust.get()) go->SetActive(false);
    GameDataManager* account = GameDataManager::_this.get();
    if (account && account->GetSaveLocalData_Battle())
        _bRevive_Chance = account->GetSaveLocalData_Battle()->_bRevive_Chance;
    PlayerManager* manager = PlayerManager::_this.get();
    _drone = manager ? manager->GetDrone() : nullptr;
    // A debuff timer that no longer finds its record in this list ends at its next step.
    _listDebuffs.clear();
    // The weapon kind doubles as the index into the skin list, so kind 2 shows entry 2 and hides
    // the others. Without a manager it is -1, which matches no entry and shows the empty-handed
    // skin.
    const int32_t kind = manager ? static_cast<int32_t>(manager->GetCurrentWeapon()) : -1;
    if (auto* go = _goWeaponSkinEmpty.get()) go->SetActive(kind < 0);
    for (std::size_t i = 0; i < _listWeaponSkin.size(); ++i)
        if (auto* go = _listWeaponSkin[i].get()) go->SetActive(static_cast<int32_t>(i) == kind);
    if (auto* go = _goSkillEffect.get()) go->SetActive(false);
}

void Player::Resetting() {
    _fMoveSpeed_Debuffs = 0;
    _fAtkSpeed_Debuffs = 0;
    _fInvincibleTime = 0;
    _bInvincible = false;
    StageManager* stages = StageManager::_this.get();
    Stage* room = stages ? stages->GetStage() : nullptr;
    if (room)
        SetPosition(room->GetPlayerStartTrans()->position());
    else
        platform::LogError("Player: no current room to start in");
    SetRotation({0, 0, 1});
    if (CameraMovement* camera = CameraMovement::_this.get()) camera->EnableOffset(GetMyTransform());
}

void Player::SetPosition(const platform::Vector3& vec3Pos) {
    platform::NavMeshAgent* agent = _navi.get();
    // The agent is off during the jump because an enabled one steers the transform itself and
    // could work against the new position.
    if (agent) agent->SetEnabled(false);
    GetMyTransform()->SetPosition(vec3Pos);
    if (agent) agent->SetEnabled(true);
}

// Takes a direction to look along, not angles: {0, 0, 1} faces along positive z.
void Player::SetRotation(const platform::Vector3& vec3Rot) {
    GetMyTransform()->SetRotation(platform::math::LookRotation(vec3Rot));
}

void Player::EnterPortal() {
    SetState(PlayerState::HOLD);
    SetAnimation(PlayerAnimationState::ENTER_PORTAL);
}

void Player::EnterMap() {
    // An inactive object plays no animation, so it is woken before the clip is requested.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    SetState(PlayerState::HOLD);
    SetAnimation(PlayerAnimationState::ENTER_MAP);
    if (StageManager* stages = StageManager::_this.get()) stages->GateOut();
}

// Ends the hold that EnterMap began. StartStage comes last, when bars, weapon and drone are up and
// the state is IDLE again.
void Player::EnterMapFinish() {
    if (PlayerUI* bars = _scrCharacterUI.get()) {
        bars->gameObject()->SetActive(true);
        bars->ReInit();
    }
    if (auto* go = _goDust.get()) go->SetActive(true);
    if (PlayerManager* manager = PlayerManager::_this.get()) manager->EnterMapFinish();
    if (Player_Fire* fire = _scrFire.get()) {
        fire->FireRaycast();
        fire->StartFire();
    }
    if (Drone* drone = _drone.get()) {
        drone->gameObject()->SetActive(true);
        drone->Init();
        drone->EnableDrone();
    }
    SetState(PlayerState::IDLE);
    if (StageManager* stages = StageManager::_this.get()) stages->StartStage();
}

// Falls back to the component's own transform, so it also works before Init has filled
// _myTransform.
platform::Transform* Player::GetMyTransform() const {
    auto* go = _myTransform.get();
    return go ? go->transform() : transform();
}

platform::Transform* Player::GetTargetingTrans() const {
    auto* go = _transTargeting.get();
    return go ? go->transform() : transform();
}

void Player::EnableAcquireItemEffect(bool bEnable) {
    if (auto* go = _goAcquireItemEffect.get()) go->SetActive(bEnable);
}

void Player::SetDrone(Drone* drone) {
    _drone = drone;
}
void Player::SetScript(Player_Fire* fire) {
    _scrFire = fire;
}
void Player::InitCharacterUI(PlayerUI* ui) {
    _scrCharacterUI = ui;
}

// [SECTION] animation states

void Player::SetAnimation(PlayerAnimationState eState) {
    using S = PlayerAnimationState;
    // Asking again for the current state does nothing, so a repeated DEAD neither replays the
    // sound nor repeats the cleanup. FIRE passes because each shot restarts its clip.
    if (eState == _ePlayerAnimationState && eState != S::FIRE) return;
    platform::Animator* anim = _anim.get();
    // Without an animator only the clip is missing; the other effects of a state still happen.
    auto setState = [anim](int value) {
        if (anim) anim->SetInteger("iState", value);
    };
    JoyStickMovement* stick = JoyStickMovement::_this.get();
    switch (eState) {
        case S::IDLE:
            setState(1);
            break;
        case S::WALK:
            setState(2);
            break;
        case S::ATK01:
            setState(3);
            break;
        case S::SKILL:
            if (_playerNormalData && _playerNormalData->Skill_No == "8") setState(13);
            break;
        case S::DEAD: {
            if (_playerNormalData && !_playerNormalData->Death_Sound.empty())
                if (AudioManager* audio = AudioManager::_this.get())
                    audio->PlaySFX(_playerNormalData->Death_Sound);
            if (stick) {
                stick->Drop();
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
            if (Player_Fire* fire = _scrFire.get()) fire->SetLockOnEffect(false, {0, 0, 0});
            // Set here too, so that Dead works even when UseHp did not bring the HP to zero.
            _bDead = true;
            if (auto* col = _colBody.get()) col->SetEnabled(false);
            RemoveDebuffAll();
            setState(6);
            break;
        }
        case S::ENTER_PORTAL:
            if (RelicManager* relics = Relics()) relics->EnterPortal();
            if (stick) {
                stick->Drop();
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
            // Dust and bars stay hidden through the room change until EnterMapFinish shows them.
            if (auto* go = _goDust.get()) go->SetActive(false);
            if (PlayerUI* bars = _scrCharacterUI.get()) bars->gameObject()->SetActive(false);
            setState(7);
            break;
        case S::ENTER_MAP:
            if (stick) {
                stick->Drop();
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
            setState(0);
            break;
        case S::REVIVE:
            if (stick) {
                stick->StopTouch(false);
                stick->RestartJoyStick();
            }
            // Revive relies on this: UseHp ignores every call while the flag is set, so the HP
            // could not be refilled otherwise.
            _bDead = false;
            if (auto* col = _colBody.get()) col->SetEnabled(true);
            SetState(PlayerState::IDLE);
            if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_revive");
            break;
        case S::FIRE:
            // The integer changes only on entry into FIRE, while Play at time 0 rewinds the clip
            // for every further shot.
            if (_ePlayerAnimationState != S::FIRE) setState(14);
            if (anim) anim->Play("Player_Stand_Fire", 0, 0);
            break;
        case S::WALK_ATK_BACK:
        case S::WALK_ATK_FORWARD:
        case S::ATK02:
        case S::HIT:
            break;
    }
    // Written last because the FIRE case above still needs the previous state.
    _ePlayerAnimationState = eState;
}

}  // namespace qm
