/*
 * Prepares an enemy script for playing: Init links each step to the state entry of its kind,
 * builds the state sequences and collects the random groups, and StartPattern puts the iterator on
 * the first step. Init has to run first, since it makes the iterator. Links, groups and the
 * current step are plain pointers into the two lists, so these must not grow or shrink once Init
 * has run.
 */
#include "devtools/EnemyPatternTest.hpp"

#include "foundation/core/FunctionManager.hpp"

namespace qm {

void EnemyStateData::SetState() {
    ListState.clear();
    const int p = static_cast<int>(_enemyPattern);
    // A kind without a case leaves the list empty, which reads as state NONE and as already ended.
    switch (_enemyPattern) {
        case EnemyPattern::IDLE: ListState = {EnemyState::IDLE}; break;
        case EnemyPattern::PATROL: ListState = {EnemyState::PATROL}; break;
        case EnemyPattern::MOVE: ListState = {EnemyState::MOVE}; break;
        case EnemyPattern::ATK01:
        case EnemyPattern::ATK02:
        case EnemyPattern::ATK03: {
            // Each attack takes three consecutive enum values, so ATK02 starts 3 * 1 = 3 after
            // PRE_ATK01.
            const int first = static_cast<int>(EnemyState::PRE_ATK01) + 3 * (p - static_cast<int>(EnemyPattern::ATK01));
            ListState = {static_cast<EnemyState>(first), static_cast<EnemyState>(first + 1),
                         static_cast<EnemyState>(first + 2)};
            break;
        }
        case EnemyPattern::ATK04:
        case EnemyPattern::ATK05:
        case EnemyPattern::ATK06: {
            // Counted from PRE_ATK04, so this block does not depend on where the first three
            // attacks end.
            const int first = static_cast<int>(EnemyState::PRE_ATK04) + 3 * (p - static_cast<int>(EnemyPattern::ATK04));
            ListState = {static_cast<EnemyState>(first), static_cast<EnemyState>(first + 1),
                         static_cast<EnemyState>(first + 2)};
            break;
        }
    }
}

EnemyState EnemyStateData::GetCurrentEnemyState() const {
    if (ListState.empty()) return EnemyState::NONE;
    // The position is ignored here, as NextEnemyState may have moved it past the single state.
    if (ListState.size() == 1) return ListState.front();
    if (iStateCount < 0 || iStateCount >= static_cast<int>(ListState.size())) return EnemyState::NONE;
    return ListState[static_cast<size_t>(iStateCount)];
}

// Changes the position as well as answering: with three states it is false at 0 and 1, then true
// at 2. Asking again right after that gives false, because the position is back at 0.
bool EnemyStateData::IsEnemyStateEnd() {
    if (ListState.size() <= 1) return true;
    if (iStateCount < static_cast<int>(ListState.size()) - 1) return false;
    iStateCount = 0;
    return true;
}

void EnemyPatternTest::Init() {
    for (EnemyPatternData2& step : _listEnemyPatternData) {
        step.EnemyStateData = nullptr;
        // The first entry of the kind wins; a step without one keeps a null link.
        for (qm::EnemyStateData& entry : _listEnemyStateData)
            if (entry._enemyPattern == step._enemyPattern) {
                step.EnemyStateData = &entry;
                break;
            }
    }
    // Done once only: grouping again would add every step a second time and distort the draw.
    if (!IterPattern) {
        for (EnemyPatternData2& step : _listEnemyPatternData)
            if (step.EnemyStateData) step.EnemyStateData->SetState();
        IterPattern = std::make_shared<PatternIterator>(&_listEnemyPatternData);
        for (EnemyPatternData2& step : _listEnemyPatternData)
            if (step._iRandomGroup > 0) _dicEnemyPatternRandomGroup[step._iRandomGroup].push_back(&step);
    } else {
        for (EnemyPatternData2& step : _listEnemyPatternData)
            if (step.EnemyStateData) step.EnemyStateData->iStateCount = 0;
    }
}

void EnemyPatternTest::StartPattern() {
    if (!IterPattern) return;
    IterPattern->Reset();
    IterPattern->MoveNext();
    // Null when the script has no steps.
    _currentPattern = IterPattern->Current();
}

EnemyPatternData2* EnemyPatternTest::IsIterSkip(EnemyPatternData2* data) {
    if (!data || data->_iRandomGroup <= 0) return data;
    auto it = _dicEnemyPatternRandomGroup.find(data->_iRandomGroup);
    if (it == _dicEnemyPatternRandomGroup.end() || it->second.empty()) return data;
    const std::vector<EnemyPatternData2*>& group = it->second;
    std::vector<float> weights;
    float sum = 0;
    for (const EnemyPatternData2* step : group) {
        weights.push_back(step->_fRandomChance);
        sum += step->_fRandomChance;
    }
    // The remainder is the chance that nothing plays. Chances of 0.3 and 0.5 leave 0.2 at index 2,
    // which equals the group size and returns null. The chances of a group should add up to at
    // most 1, or this weight turns negative.
    weights.push_back(1 - sum);
    const int drawn = static_cast<int>(FunctionManager::Choose(weights));
    if (drawn < 0 || drawn >= static_cast<int>(group.size())) return nullptr;
    return group[static_cast<size_t>(drawn)];
}

}  // namespace qm
