/*
 * Moves a boss through three pattern lists as its HP falls, and deals the sector hit of its swing.
 * SetIter prepares all the lists and starts a life on the first; IterReset picks the list for the
 * current phase before it starts entry 0 again.
 */
#include "enemies/Enemy_Slime_Berserker_Giant.hpp"

#include "battle/CollisionManager.hpp"

namespace qm {

Enemy_Slime_Berserker_Giant::Enemy_Slime_Berserker_Giant() {
    RegisterMethod("Swing", &Enemy_Slime_Berserker_Giant::Swing);
}

void Enemy_Slime_Berserker_Giant::SetIter() {
    if (_listPattern.empty()) return;
    for (auto* list : {&_listPattern, &_listPattern2, &_listPattern3})
        for (EnemyPatternData& e : *list) {
            if (_bScriptBuilt) e.Reset();
            else e.SetState();
        }
    // Raised only after the loops, since every list has to take the same branch: SetState in the
    // first life, Reset in later ones.
    _bScriptBuilt = true;
    // A new life starts again in phase 1, whatever phase the last one died in.
    _iCurrentPattern = 1;
    _pListActive = nullptr;
    StartEntry(0);
    EnterCurrentState();
}

void Enemy_Slime_Berserker_Giant::IterReset() {
    _iRandNo = -1;
    const float ratio = _iMaxHp > 0 ? static_cast<float>(_iHp) / static_cast<float>(_iMaxHp) : 0;
    // One call moves one phase at most: a ratio of 0.2 in phase 1 leads to phase 2 now and to
    // phase 3 at the next list end. An empty list holds the boss in its present phase.
    if (_iCurrentPattern == 2 && ratio <= _fSecondFloodHpRatio && !_listPattern3.empty()) {
        _iCurrentPattern = 3;
        _pListActive = &_listPattern3;
    } else if (_iCurrentPattern == 1 && ratio <= _fFirstFloodHpRatio && !_listPattern2.empty()) {
        _iCurrentPattern = 2;
        _pListActive = &_listPattern2;
    }
    StartEntry(0);
    EnterCurrentState();
    SetCurrentAttackData(0);
}

void Enemy_Slime_Berserker_Giant::Swing() {
    if (IsDead() || !_currentPattern) return;
    CollisionManager* rules = CollisionManager::_this.get();
    if (!rules) return;
    const auto& v = _currentPattern->_listValue;
    const float radius = v.size() > 1 ? v[1] : 0;
    const float angle = v.size() > 2 ? v[2] : 0;
    rules->CollisionEnemyToPlayer_Sector_Melee(this, nullptr, static_cast<float>(GetAtDmg()), transform(),
                                               transform()->forward(), radius, angle);
}

}  // namespace qm
