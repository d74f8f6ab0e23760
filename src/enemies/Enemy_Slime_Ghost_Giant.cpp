/*
 * Draws one of two pattern lists whenever a list ends, and times the shots of the third attack.
 * SetIter prepares both lists and starts on the first; IterReset makes the draw and clears the
 * count and clock that ATK03 works with.
 */
#include "enemies/Enemy_Slime_Ghost_Giant.hpp"

#include "foundation/core/FunctionManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

void Enemy_Slime_Ghost_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    _iCount = 0;
    _fTime = 0;
}

void Enemy_Slime_Ghost_Giant::SetIter() {
    if (_listPattern.empty()) return;
    for (auto* list : {&_listPattern, &_listPattern2})
        for (EnemyPatternData& e : *list) {
            if (_bScriptBuilt) e.Reset();
            else e.SetState();
        }
    _bScriptBuilt = true;
    _pListActive = nullptr;
    StartEntry(0);
    EnterCurrentState();
}

void Enemy_Slime_Ghost_Giant::IterReset() {
    const int index = _fPatternChance.empty() ? 0 : static_cast<int>(FunctionManager::Choose(_fPatternChance));
    // Set before the base call, which restarts the script on the list just drawn. An empty second
    // list falls back to the first.
    _pListActive = index != 0 && !_listPattern2.empty() ? &_listPattern2 : nullptr;
    Enemy_Slime_Pattern_Gather::IterReset();
    _iCount = 0;
    _fTime = 0;
}

platform::Routine Enemy_Slime_Ghost_Giant::ATK03() {
    EnemyPatternData* p = _currentPattern;
    if (p && p->GetCurrentEnemyState() == EnemyState::ATK03 && p->_listValue.size() > 1 &&
        static_cast<float>(_iCount) <= p->_listValue[0]) {
        const float period = p->_listValue[1];
        _fTime += 2 * platform::Time::deltaTime() * _fSpeedCoe;
        // Value 0 is the last index, not the number of shots: 3 gives 4 shots. With a period of 1
        // they are due at clock 0.5, 1.5, 2.5 and 3.5, which at normal speed is 0.25 to 1.75
        // seconds.
        if (_fTime >= period * 0.5f + period * static_cast<float>(_iCount)) {
            ++_iCount;
            Fire(0);
            if (static_cast<float>(_iCount) > p->_listValue[0]) IteratorCheck();
        }
    }
    co_yield nullptr;
}

}  // namespace qm
