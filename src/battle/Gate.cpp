/*
 * Takes a room's gate from closed to open to used. SetStageNum stores the room number that GateOn
 * adds one to, so it has to run before GateOn. GateOn chooses the sign and then enables the
 * animator, which doubles as the open flag: IsGateOn reads it back, and PlayerEnter does nothing
 * until it is set.
 */
#include "battle/Gate.hpp"

#include "battle/CharacterManager.hpp"
#include "battle/StageManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

void Gate::SetStageNum(int32_t iStageNum) {
    _iStageNum = iStageNum;
    if (_tmStage) _tmStage->_strText = iStageNum == -1 ? std::string() : std::to_string(iStageNum);
}

void Gate::ShowBossIcon(bool on) {
    if (_goBossIcon) _goBossIcon->SetActive(on);
}

void Gate::ShowNext(bool on, int32_t iNo) {
    if (!_tmStage_Next) return;
    _tmStage_Next->gameObject()->SetActive(on);
    if (on) _tmStage_Next->_strText = std::to_string(iNo);
}

void Gate::GateOn() {
    auto* sm = StageManager::_this.get();
    const int32_t next = _iStageNum + 1;
    bool bossNext = false;
    // In challenge mode and in the last room the enemy table is not asked, so bossNext stays
    // false. Otherwise one row with Locator 1 is enough: leaving room 4, the rows of room 5
    // decide.
    if (sm && !sm->IsLastStage() && GameDataDefine::_eMode != Mode::CHALLENGE && StageDataManager::_this) {
        for (const auto* row : StageDataManager::_this->GetStageEnemyMajorList(sm->_iChapterNum, next,
                                                                               GameDataDefine::GetModeNo()))
            if (row->Locator == 1) bossNext = true;
    }
    if (sm && sm->IsLastStage()) {
        ShowBossIcon(false);
        ShowNext(false, next);
    } else if (bossNext) {
        ShowBossIcon(true);
        ShowNext(false, next);
    } else {
        ShowBossIcon(false);
        ShowNext(true, next);
    }
    if (_anim) _anim->SetEnabled(true);
}

void Gate::OnTriggerEnter(platform::Collider* other) {
    if (other && other->CompareTag("Player")) PlayerEnter();
}

void Gate::PlayerEnter() {
    if (CharacterManager::_this && CharacterManager::_this->_bNpcEnable) return;
    auto* sm = StageManager::_this.get();
    // The stage manager must also hold this very gate as its current one, so another gate's
    // trigger cannot move the run on.
    if (!sm || !IsGateOn() || !sm->_bStageStart || sm->GetGate() != this) return;
    sm->GateIn();
}

}  // namespace qm
