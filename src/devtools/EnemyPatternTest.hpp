#pragma once
// The script of a prototype enemy: state entries (how each pattern kind behaves, its sounds and
// projectile), script steps in playing order, one iterator over the steps that the prototype
// engine walks, and random groups whose steps a weighted draw may skip.
//
// Two steps of one kind share one state entry, and with it one state sequence and position.
#include <map>
#include <memory>
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "enemies/EnemyPatternData.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct EnemyStateData {
    EnemyPattern _enemyPattern = EnemyPattern::IDLE;
    EnemyPatternType _ePatternType = EnemyPatternType::NONE;
    ENEMY_ANIM _enemyAnimation = ENEMY_ANIM::IDLE;  // not read
    std::vector<int> _listFxSoundIndex;  // [0] attack / hide / fire sound, [1] reappear / landing
    std::vector<int> _listBulletIndex;   // [0] the projectile template the kind fires
    std::vector<EnemyState> ListState;   // built by SetState
    int iStateCount = 0;

    void SetState();
    EnemyState GetCurrentEnemyState() const;
    void NextEnemyState() { ++iStateCount; }
    // A one-state sequence is always at its end; a longer one ends at its last state, which
    // also rewinds the position for the next visit.
    bool IsEnemyStateEnd();
    void Reset() { iStateCount = 0; }
};

struct EnemyPatternData2 {
    EnemyPattern _enemyPattern = EnemyPattern::IDLE;
    int _iRepeatCount = 1;  // not read
    int _iRandomGroup = 0;  // <= 0: always plays
    float _fRandomChance = 0;
    std::vector<float> _listValue;  // [0] offset radius or chasing-dash time, [1] dash-through length
    // The linked state entry of the same kind (an entry of the component's own list).
    qm::EnemyStateData* EnemyStateData = nullptr;

    void Init(qm::EnemyStateData* enemyStateData) { EnemyStateData = enemyStateData; }
};

// One iterator over a script, shared by the pattern component and the engine.
class PatternIterator {
public:
    explicit PatternIterator(std::vector<EnemyPatternData2>* list) : list_(list) {}
    void Reset() { index_ = -1; }
    // Advances once; true while it stands on a step.
    bool MoveNext() {
        if (index_ < static_cast<int>(list_->size())) ++index_;
        return index_ < static_cast<int>(list_->size());
    }
    EnemyPatternData2* Current() const {
        return index_ >= 0 && index_ < static_cast<int>(list_->size()) ? &(*list_)[static_cast<size_t>(index_)]
                                                                        : nullptr;
    }
    int index() const { return index_; }

private:
    std::vector<EnemyPatternData2>* list_;
    int index_ = -1;
};

class EnemyPatternTest : public platform::Component {
public:
    // ---- set on the object template
    std::vector<qm::EnemyStateData> _listEnemyStateData;
    std::vector<EnemyPatternData2> _listEnemyPatternData;

    EnemyPatternData2* _currentPattern = nullptr;
    std::shared_ptr<PatternIterator> IterPattern;  // made by the first Init
    std::map<int, std::vector<EnemyPatternData2*>> _dicEnemyPatternRandomGroup;

    // Links, expands and groups; at a later start-up only rewinds every state position.
    void Init();
    void StartPattern();
    // The group draw: the step itself when it plays, a member of its group when one is drawn,
    // nothing when the remainder is drawn (the step is skipped).
    EnemyPatternData2* IsIterSkip(EnemyPatternData2* data);
};

}  // namespace qm
