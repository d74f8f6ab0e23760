/*
 * Builds wards near the target, limits their number and performs a sector melee attack. IsIterSkip
 * filters pattern entries by the living wards and the buff ward's waiting time, while BuildWard
 * and Swing read their distances from the entry now running. Wards stay in _listWard after death,
 * so that an inactive one can be used again before a new one is instantiated.
 */
#include "enemies/Enemy_Slime_Aura_Giant.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Player.hpp"
#include "enemies/EnemyKindSupport.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_Object_AuraWard.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"

namespace qm {

Enemy_Slime_Aura_Giant::Enemy_Slime_Aura_Giant() {
    using G = Enemy_Slime_Aura_Giant;
    RegisterMethod("BuildWard", &G::BuildWard);
    RegisterMethod("BuffWardBuildPossible", &G::BuffWardBuildPossible);
    RegisterMethod("Swing", &G::Swing);
}

void Enemy_Slime_Aura_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    _bBuffWardBuildPossible = true;
}

// Health decides, not activity: a ward that has just died stops counting at once, though its
// object stays active until its delay ends. The two enemy numbers must differ, or one ward would
// count for both sorts.
int Enemy_Slime_Aura_Giant::LivingWardCount(int iIndex) const {
    if (iIndex < 0 || iIndex > 1) return 0;
    int n = 0;
    for (const auto& ref : _listWard)
        if (const Enemy* w = ref.get(); w && w->_iEnemyNo == _ward[iIndex].iEnemyNo && w->GetHp() > 0) ++n;
    return n;
}

// True passes over the entry. The personal chance is tested first and overrides the ward rules; a
// first value of 0.7 leaves a weight of 0.3 for skipping.
bool Enemy_Slime_Aura_Giant::IsIterSkip(EnemyPatternData& e) {
    if (e._bRandomPatternPersonal) {
        const float v = e._listValue.empty() ? 0 : e._listValue[0];
        return FunctionManager::Choose({v, 1 - v}) == 1;
    }
    if (!e._bRandomPattern) return false;
    const int buff = LivingWardCount(1);
    const int attack = LivingWardCount(0);
    switch (e._ePattern) {
        case EnemyPattern::ATK01:
            return buff >= _iBuffWardMaxCount || !_bBuffWardBuildPossible;
        case EnemyPattern::ATK02:
            return attack >= _iAttackWardMaxCount;
        case EnemyPattern::ATK03:
            // With limits of 1 buff and 2 attack wards, ATK03 is skipped while a buff ward can be
            // built. If the buff ward is missing but still on its delay, ATK03 runs whatever the
            // attack count. With the buff ward standing, it runs only once both attack wards
            // stand.
            if (buff < _iBuffWardMaxCount) return _bBuffWardBuildPossible;
            return attack < _iAttackWardMaxCount;
        default:
            return false;
    }
}

void Enemy_Slime_Aura_Giant::BuildWard(int iIndex) {
    if (IsDead() || iIndex < 0 || iIndex > 1) return;
    const WardPref& pref = _ward[iIndex];
    Enemy_Object_AuraWard* ward = nullptr;
    // A dead ward becomes reusable only after its own delay has deactivated it; a build before
    // that makes another object.
    for (const auto& ref : _listWard)
        if (Enemy* w = ref.get(); w && w->_iEnemyNo == pref.iEnemyNo && !w->gameObject()->activeSelf()) {
            ward = dynamic_cast<Enemy_Object_AuraWard*>(w);
            if (ward) break;
        }
    if (!ward) {
        platform::GameObject* go = world().Instantiate(pref.strTemplate, transform()->parent());
        ward = go ? go->GetComponent<Enemy_Object_AuraWard>() : nullptr;
        if (!ward) {
            platform::LogError("{}: ward template \"{}\" makes no ward", gameObject()->name(),
                               pref.strTemplate);
            if (go) world().DestroyImmediate(go);
            return;
        }
        // Only new wards are added, as a reused one is already listed.
        _listWard.emplace_back(ward);
    }
    ward->gameObject()->SetActive(true);
    ward->SetParentEnemy(this);

    platform::Transform* target = GetTargetTrans();
    const platform::Vector3 centre = target ? target->position() : transform()->position();
    const float dist =
        _currentPattern && _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
    // A random turn around the up axis places the ward on a circle about the target: a distance of
    // 3 gives a radius of 3, before FindEnablePosition adjusts the point.
    const platform::Vector3 dir =
        kinds::Turned(transform()->forward(), platform::Random::Range(0.0f, 360.0f), platform::math::kUp);
    platform::Vector3 pos = centre + dir * dist;
    if (GameManager* game = GameManager::_this.get()) pos = game->FindEnablePosition(pos);
    ward->transform()->SetPosition(pos);

    EnemyManager* manager = EnemyManager::_this.get();
    // The ward receives the giant's own data, so its health and damage derive from the giant's
    // values.
    ward->Init(1, _clEnemyData, manager ? manager->_player.get() : nullptr, nullptr, nullptr);
    if (iIndex == 1) {
        // The wait counts from the build, not from the ward's death: with 8 seconds, a ward lost
        // after 2 can be replaced 6 seconds later.
        _bBuffWardBuildPossible = false;
        Invoke("BuffWardBuildPossible", _fBuffWardDelay);
    }
    if (manager) manager->_listInUseEnemy.emplace_back(ward);
    battle::Trace(world(),
                  gameObject()->name() + (iIndex == 0 ? " builds an attack ward" : " builds a buff ward"));
}

void Enemy_Slime_Aura_Giant::BuffWardBuildPossible() {
    _bBuffWardBuildPossible = true;
}

void Enemy_Slime_Aura_Giant::Swing() {
    if (IsDead()) return;
    CollisionManager* collisions = CollisionManager::_this.get();
    if (!collisions) return;
    // Entry 0 is skipped here because IsIterSkip uses it as the chance; missing radius or angle
    // values become 0.
    const auto& v = _currentPattern ? _currentPattern->_listValue : std::vector<float>{};
    const float radius = v.size() > 1 ? v[1] : 0;
    const float angle = v.size() > 2 ? v[2] : 0;
    collisions->CollisionEnemyToPlayer_Sector_Melee(this, nullptr, static_cast<float>(GetAtDmg()),
                                                    transform(), transform()->forward(), radius, angle);
}

}  // namespace qm
