/*
 * Runs one skill through charging, aiming and casting, with _eSkillState as the link between two
 * routines that run side by side. IEGage moves the state from IMPOSSIBLE to POSSIBLE once enough
 * charge is gathered; IESkillCheck moves it on to WAITING and then out again, by a cast that
 * empties the gauge or a cancel that keeps it. SetSkill pauses time and both ways out resume it.
 * Init must run before StartSkill, because the routines use the row and template it chooses. Cast
 * objects come from a pool in which an inactive object counts as free.
 */
#include "abilities/SkillManager.hpp"

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "abilities/Skill.hpp"
#include "abilities/Skill_Range.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/GameManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/core/DeveloperProbe.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/InputQueue.hpp"

namespace qm {

namespace {

// Objects built ahead of the first cast; GetSkill adds more when all of them are busy.
constexpr int kPoolSize = 5;

JoyStickMovement* Stick() {
    return JoyStickMovement::_this.get();
}

void Show(platform::Component* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}

}  // namespace

// On false, type is left unset, so a caller must test the result before reading it.
bool SkillManager::FireTypeOf(const std::string& strNo, SkillFireType& type) {
    if (strNo == "10" || strNo == "4")
        type = SkillFireType::IMMEDIATELY;
    else if (strNo == "1" || strNo == "6" || strNo == "7" || strNo == "8")
        type = SkillFireType::DIRECTION;
    else if (strNo == "2" || strNo == "3" || strNo == "5" || strNo == "9")
        type = SkillFireType::POSITION;
    else
        return false;
    return true;
}

float SkillManager::GetSkillCharge() const {
    return _skillData ? _skillData->Skill_Charge : 0.0f;
}

Skill* SkillManager::FindTemplate(const std::string& strNo) const {
    for (const auto& ref : _listSkillPref)
        if (Skill* s = ref.get(); s && s->_strSkillNo == strNo) return s;
    return nullptr;
}

void SkillManager::ChooseRange() {
    // Cleared first, so a missing template leaves no marker from the previous skill behind.
    _skillRange.reset();
    const Skill* skill = _skill.get();
    if (!skill) return;
    switch (skill->_eRangeType) {
        case SkillRangeType::SECTOR:
        case SkillRangeType::CIRCLE:
            _skillRange = _skillRangeCircle;
            break;
        case SkillRangeType::RECTANGLE:
            _skillRange = _skillRangeLine;
            break;
    }
}

// [SECTION] set-up and pool

void SkillManager::Init(Player* player) {
    // Values already set survive a repeated Init, but the pool loop below has no such guard and
    // adds five more objects on each call.
    if (!_player) _player = player;
    if (!_playerUI && _player) _playerUI = _player->_scrCharacterUI;
    if (!_skillData && _player && _player->_playerNormalData)
        if (const PlayerDataManager* characters = PlayerDataManager::_this.get())
            _skillData = characters->FindSkillData(_player->_playerNormalData->Skill_No);
    if (!_skill && _skillData) _skill = FindTemplate(_skillData->No);
    if (!_skillRange) ChooseRange();
    if (!_skill)
        platform::LogError("SkillManager: no template for skill \"{}\"", _skillData ? _skillData->No : "");
    else
        for (int i = 0; i < kPoolSize; ++i) CreateSkill(_skill.get());
    DisableRange();
    _eSkillState = SkillState::IMPOSSIBLE;
}

void SkillManager::StartSkill() {
    // A second pair of routines would handle each gesture twice.
    if (_bStart) return;
    _bStart = true;
    StartCoroutine(IEGage(this));
    StartCoroutine(IESkillCheck(this));
}

void SkillManager::CreateSkill(Skill* skill) {
    if (!skill) return;
    platform::GameObject* go = world().Instantiate(skill->_strTemplate, transform());
    Skill* clone = go ? go->GetComponent<Skill>() : nullptr;
    if (!clone) {
        // An object without a Skill component could not be pooled, so it is destroyed instead of
        // staying under this transform.
        if (go) world().Destroy(go);
        platform::LogError("SkillManager: template \"{}\" builds no skill object", skill->_strTemplate);
        return;
    }
    // Inactive is the mark of a free object; GetSkill would pass over a clone left active.
    go->SetActive(false);
    _listSkillClone.emplace_back(clone);
}

void SkillManager::CreateSkills(Skill* skill, int iCount) {
    for (int i = 0; i < iCount; ++i) CreateSkill(skill);
}

// The pool grows without bound: kinds that never end their object (the buff, the beam) keep
// it active, and each later cast takes a new one.
Skill* SkillManager::GetSkill() {
    for (const auto& ref : _listSkillClone)
        if (Skill* s = ref.get(); s && !s->gameObject()->activeInHierarchy()) return s;
    CreateSkill(_skill.get());
    if (_listSkillClone.empty()) return nullptr;
    // If CreateSkill failed, the last entry is an older object still in use; the activity test
    // turns that case into null instead of restarting a running skill.
    Skill* last = _listSkillClone.back().get();
    return last && !last->gameObject()->activeInHierarchy() ? last : nullptr;
}

void SkillManager::testskillset(const std::string& strNo) {
    if (DeveloperProbe::IsSettingUIOpen()) return;
    // An unknown number keeps the old row, while the template lookup below still replaces _skill,
    // possibly with null.
    if (const PlayerDataManager* characters = PlayerDataManager::_this.get())
        if (const CharacterSkillData* row = characters->FindSkillData(strNo)) _skillData = row;
    _skill = FindTemplate(strNo);
    ChooseRange();
    // The old clones belong to the previous template, so they must leave the list before the new
    // ones enter it, or GetSkill could hand one out.
    for (const auto& ref : _listSkillClone)
        if (Skill* s = ref.get()) world().Destroy(s->gameObject());
    _listSkillClone.clear();
    for (int i = 0; i < kPoolSize; ++i) CreateSkill(_skill.get());
    DisableRange();
}

// [SECTION] gauge and input routines

platform::Routine SkillManager::IEGage(platform::Ref<SkillManager> self) {
    // The threshold is read once, when the routine starts, so the row has to be chosen by then.
    const float max = self ? self->GetSkillCharge() : 0.0f;
    while (self) {
        SkillManager& m = *self;
        // The gauge is examined only while charging; in the other states the ratio stays at the 1
        // set when it filled.
        if (m._eSkillState == SkillState::IMPOSSIBLE) {
            PlayerUI* ui = m._playerUI.get();
            // With a charge of 100, a gauge of 40 gives the ratio 0.4, and 100 or more makes the
            // skill ready. A charge of 0 passes at the starting gauge of 0, so the division below
            // is not reached.
            if (max <= m._fGage) {
                m._eSkillState = SkillState::POSSIBLE;
                m._fGageRatio = 1;
                if (ui) ui->SetSpGage(1);
                if (Player* p = m._player.get())
                    if (platform::GameObject* fx = p->_goSkillEffect.get()) fx->SetActive(true);
                battle::Trace(m.world(), "skill: gauge full");
            } else {
                m._fGageRatio = m._fGage / max;
                if (ui) ui->SetSpGage(m._fGageRatio);
            }
        }
        co_yield nullptr;
    }
}

platform::Routine SkillManager::IESkillCheck(platform::Ref<SkillManager> self) {
    while (self) {
        SkillManager& m = *self;
        const StageManager* stages = StageManager::_this.get();
        const Player* player = m._player.get();
        const JoyStickMovement* stick = Stick();
        // Gestures count only with a charged skill, a started stage and a living player.
        if (m._eSkillState != SkillState::IMPOSSIBLE && stages && stages->_bStageStart && player &&
            !player->_bDead) {
            const bool hold = stick && stick->IsDoubleClick();
            switch (m._eSkillState) {
                case SkillState::POSSIBLE:
                    if (hold) {
                        m._eSkillState = SkillState::WAITING;
                        m.SetSkill();
                    }
                    // The key has no held phase: unless a double tap is held too, the next pass in
                    // WAITING finds hold false and casts, so Space aims for a single pass.
                    if (platform::Input::GetKeyDown(platform::KeyCode::Space)) {
                        m._eSkillState = SkillState::WAITING;
                        m.SetSkill();
                    }
                    break;
                case SkillState::WAITING:
                    // Tested before the lift, so a second finger cancels even if the hold ends in
                    // the same pass.
                    if (stick && stick->IsMultiClick()) {
                        m.SkillCancle();
                    } else if (!hold) {
                        m._eSkillState = SkillState::IMPOSSIBLE;
                        m.FireSkill();
                    }
                    break;
                case SkillState::CANCLE:
                    // The gesture that was cancelled may still be held; waiting for its end keeps
                    // it from starting a new aim at once.
                    if (!hold) m._eSkillState = SkillState::POSSIBLE;
                    break;
                case SkillState::IMPOSSIBLE:
                    break;
            }
        }
        co_yield nullptr;
    }
}

// [SECTION] aiming

void SkillManager::SetSkill() {
    if (const Skill* skill = _skill.get()) SetSkill(skill->_strSkillNo);
}

void SkillManager::SetSkill(const std::string& strNo) {
    SkillFireType type;
    // A number outside the table gets no marker, yet the steps below still put the player on hold
    // and pause the battle.
    if (FireTypeOf(strNo, type)) EnableSkillRange(type);
    if (Player* p = _player.get()) p->SetState(PlayerState::HOLD);
    if (UIManager* hud = UIManager::_this.get()) hud->SetUseSkillEffect(true);
    if (TimeManager* time = TimeManager::_this.get()) time->Pause();
    battle::Trace(world(), fmt::format("skill: aiming skill \"{}\" (battle paused)", strNo));
}

void SkillManager::EnableSkillRange(SkillFireType eFireType) {
    Skill_Range* range = _skillRange.get();
    // The type is kept in the marker, and DisableSkillRange reads it back to decide how to restore
    // the stick.
    if (range) range->RangeType(eFireType);
    JoyStickMovement* stick = Stick();
    const Skill* skill = _skill.get();
    const platform::Vector2 size = skill ? skill->_vec2RangeLine : platform::Vector2(1, 1);
    const Player* player = _player.get();
    const platform::Vector3 at = player ? player->GetMyTransform()->position() : platform::Vector3(0, 0, 0);
    auto showLine = [&] {
        if (!range) return;
        range->gameObject()->SetActive(true);
        range->SetLine(at, size.x, size.y);
    };
    switch (eFireType) {
        case SkillFireType::IMMEDIATELY:
            if (stick) {
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
            break;
        case SkillFireType::DIRECTION: {
            // Used when there is no enemy to aim at, or when the nearest one stands exactly above
            // or below the player.
            platform::Vector3 joy{0, 0, 1};
            const EnemyManager* enemies = EnemyManager::_this.get();
            if (enemies && enemies->IsEnemyInTheMap() && player)
                if (const Enemy* nearest = enemies->GetEnemy_NearestToTarget(player->GetMyTransform(), 0)) {
                    platform::Vector3 d = nearest->transform()->position() - at;
                    d.y = 0;
                    if (platform::math::Magnitude(d) > 0) {
                        d = platform::math::Normalized(d);
                        transform()->SetForward(d);
                        // The stick works in x and y, so world z becomes its y. An enemy 3 to the
                        // right and 4 ahead gives d = (0.6, 0, 0.8) and joy = (0.6, 0.8, 0).
                        joy = {d.x, d.z, 0};
                    }
                }
            if (stick) {
                stick->SetJoyStickDir_Skill(joy);
                stick->EnableSkillJoyStick();
            }
            showLine();
            break;
        }
        case SkillFireType::POSITION:
            if (stick) {
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
            if (range) {
                range->gameObject()->SetActive(true);
                // Skill_Dummy uses the same x as a radius; here it is passed doubled, so a radius
                // of 3 sends 6.
                range->SetCircle({0, 0, 0}, size.x * 2, true);
            }
            break;
        // FireTypeOf yields neither of the FIXED types, so they are reached only by calling this
        // method directly.
        case SkillFireType::FIXED_RECT:
            if (stick) {
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
            showLine();
            break;
        case SkillFireType::FIXED_CIRCLE:
            break;
    }
}

// Undoes the StopTouch(true) made for aiming or for a dash.
void SkillManager::RestartMoveStick() {
    if (JoyStickMovement* stick = Stick()) {
        stick->StopTouch(false);
        stick->RestartJoyStick();
        stick->RePosJoyStick();
    }
}

void SkillManager::DisableSkillRange() {
    Skill_Range* range = _skillRange.get();
    if (!range) return;
    range->gameObject()->SetActive(false);
    switch (range->RangeType()) {
        case SkillFireType::IMMEDIATELY:
        case SkillFireType::POSITION:
            RestartMoveStick();
            break;
        case SkillFireType::DIRECTION:
            // The aiming stick goes away before the movement stick returns, so the two are not in
            // use together.
            if (JoyStickMovement* stick = Stick()) stick->DisableSkillJoyStick();
            RestartMoveStick();
            break;
        default:
            break;
    }
}

// Hides both markers whichever is chosen and, unlike DisableSkillRange, leaves the stick alone,
// which suits set-up when no aim is running.
void SkillManager::DisableRange() {
    Show(_skillRangeCircle.get(), false);
    Show(_skillRangeLine.get(), false);
}

void SkillManager::SkillCancle() {
    if (Player* p = _player.get()) p->SetState(PlayerState::IDLE);
    // _fGage is untouched, so the player can aim again without recharging once the gesture ends.
    _eSkillState = SkillState::CANCLE;
    DisableSkillRange();
    if (UIManager* hud = UIManager::_this.get()) hud->SetUseSkillEffect(false);
    if (TimeManager* time = TimeManager::_this.get()) time->Play();
    battle::Trace(world(), "skill: aiming cancelled (battle resumed)");
}

// [SECTION] casting

void SkillManager::FireSkill() {
    _eSkillState = SkillState::IMPOSSIBLE;
    // Surplus charge is lost: with a charge of 100 and a gauge of 130, the next skill starts from
    // 0, not 30.
    _fGage = 0;
    if (Player* p = _player.get())
        if (platform::GameObject* fx = p->_goSkillEffect.get()) fx->SetActive(false);
    if (const Skill* skill = _skill.get()) FireSkill(skill->_strSkillNo);
    // From here on the steps run even if no object could be cast, so the pause made by SetSkill
    // still ends.
    if (UIManager* hud = UIManager::_this.get()) hud->SetUseSkillEffect(false);
    if (TimeManager* time = TimeManager::_this.get()) time->Play();
    if (RelicManager* relics = RelicManager::_this.get()) relics->WhenFireSKill();
}

void SkillManager::FireSkill(const std::string& strNo) {
    SkillFireType type;
    Player* player = _player.get();
    if (FireTypeOf(strNo, type) && player) {
        // This also restarts the movement stick, so it has to come before the dash branch below,
        // which stops the stick again.
        DisableSkillRange();
        const Skill_Range* range = _skillRange.get();
        const platform::Vector3 forward = range ? range->GetRangeDir() : platform::Vector3(0, 0, 1);
        const platform::Vector3 marked = range ? range->GetRangePos() : platform::Vector3(0, 0, 0);
        platform::Transform* me = player->GetMyTransform();
        const platform::Vector3 p = me->position();
        const platform::GameObject* muzzle = player->_transFirePos.get();
        // The shot starts on the player's own x and z and takes only its height from the muzzle.
        const platform::Vector3 origin{p.x, muzzle ? muzzle->transform()->position().y : p.y, p.z};
        if (strNo == "8")
            if (JoyStickMovement* stick = Stick()) {
                stick->StopTouch(true);
                stick->ResetJoyStick();
            }
        Skill* skill = GetSkill();
        if (skill) {
            // Activation also takes the object out of the free ones, so the next GetSkill skips
            // it.
            skill->gameObject()->SetActive(true);
            // An attack of 20 with a Skill_At of 3 gives 60; the buff deals none, and a missing
            // row gives 0.
            const int32_t damage =
                strNo == "10" ? 0 : player->GetSkillAttack() * (_skillData ? _skillData->Skill_At : 0);
            if (strNo == "10") {
                skill->SetPlayer(player);
                skill->FireSkill(me, 0, {});
            } else if (strNo == "4") {
                // The target is the point in front of the camera at the screen-centre distance;
                // without a camera it falls back to the player's position.
                platform::Vector3 point = p;
                if (CameraMovement* rig = CameraMovement::_this.get())
                    if (platform::Camera* cam = rig->GetMainCamera())
                        point = cam->transform()->position() +
                                cam->transform()->forward() * rig->GetDistanceCameraToScreenCenter();
                skill->FireSkill(point, damage, {});
            } else if (strNo == "1") {
                skill->FireSkill(origin, forward, damage, {});
                if (CameraMovement* rig = CameraMovement::_this.get()) rig->Shake(0.21f);
            } else if (strNo == "6") {
                skill->FireSkill(me, forward, damage, {});
            } else if (strNo == "7") {
                // Skill 7 is sent opposite to the marker's direction; the other direction skills
                // use it as it is.
                skill->FireSkill(origin, -forward, damage, {});
            } else if (strNo == "8") {
                skill->transform()->SetPosition(p);
                // The callback runs when the dash ends, possibly after this manager is gone, so it
                // holds a ref and checks it.
                platform::Ref<SkillManager> self(this);
                skill->FireSkill(me, forward, damage, {[self] {
                                     if (self) self->FireSkillFinishAction();
                                 }});
            } else if (strNo == "2") {
                skill->FireSkill(origin, marked, damage, {});
            } else if (strNo == "3" || strNo == "5") {
                skill->FireSkill(marked, damage, {});
            } else if (strNo == "9") {
                GameManager* game = GameManager::_this.get();
                // The marked point may be unusable, so the game manager supplies the position when
                // there is one.
                skill->FireSkill(game ? game->FindEnablePosition(marked) : marked, damage, {});
            }
            if (strNo == "8") {
                // A dash is protected for its whole motion plus the common extra time, and stays
                // in SKILL until FireSkillFinishAction. The other skills drop from HOLD to IDLE
                // right away.
                player->Invincible(true, skill->_fSkillDurationTime + GameDataDefine::_gSkillInvincibleTime);
                player->SetState(PlayerState::SKILL);
            } else {
                player->Invincible(true, GameDataDefine::_gSkillInvincibleTime);
                player->SetState(PlayerState::IDLE);
            }
            battle::Trace(world(), fmt::format("skill: cast skill \"{}\" (damage {}, sound {})", strNo,
                                               damage, _skillData ? _skillData->Skill_Sound : ""));
        }
    }
    if (_skillData)
        if (AudioManager* audio = AudioManager::_this.get())
            audio->PlaySFX(_skillData->Skill_Sound, false, std::function<void()>());
}

void SkillManager::FireSkillFinishAction() {
    const Skill* skill = _skill.get();
    // Only the dash took the stick away; a finish that arrives after a switch to another skill is
    // ignored.
    if (!skill || skill->_strSkillNo != "8") return;
    RestartMoveStick();
    if (Player* p = _player.get()) p->SetState(PlayerState::IDLE);
}

}  // namespace qm
