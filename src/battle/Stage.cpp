/*
 * Gives the room kinds their common behaviour: the gate with its sounds, the choice of spawn
 * points, and the arrow that leads to the gate. A kind first binds its points and gate with
 * BindPointsAndGate; the pick methods then work on that list and the gate methods on _scrGate. A
 * room without a gate is allowed for, so the gate methods test _scrGate before using it.
 */
#include "battle/Stage.hpp"

#include "battle/CameraMovement.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/Gate.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"

namespace qm {

namespace {

void PlayFx(const char* name) {
    if (AudioManager::_this) AudioManager::_this->PlaySFX(name);
}

}  // namespace

void Stage::Init(int32_t /*iChapterNo*/) {
    _offsetBox = GetComponentInChildren<Stage_OffsetBox>(true);
    if (_offsetBox) _offsetBox->Init();
}

platform::Transform* Stage::GetPlayerStartTrans() const {
    return _transPlayerStart ? _transPlayerStart->transform() : nullptr;
}

void Stage::GateOn() {
    // A gate that is already on returns here, so repeated calls do not replay the opening sound.
    if (!_scrGate || _scrGate->IsGateOn()) return;
    _scrGate->GateOn();
    PlayFx("fx_portal_open");
}

void Stage::GateIn() {
    PlayFx("fx_portal_in");
}

void Stage::GateOut() {
    PlayFx("fx_portal_out");
}

platform::Vector3 Stage::GetMapCenterPos() const {
    return transform()->position();
}

platform::Vector3 Stage::GetGatePos() const {
    // Falls back to the room's own position when no gate is bound.
    return _scrGate ? _scrGate->transform()->position() : transform()->position();
}

void Stage::BindPointsAndGate(std::vector<platform::Ref<Stage_Centor>>& list, int32_t iGateNum) {
    list.clear();
    for (auto* point : GetComponentsInChildren<Stage_Centor>(false)) list.emplace_back(point);
    // The old gate is dropped before the search, so a room where none is found ends with a null
    // _scrGate. When there are several, the first one found is taken.
    _scrGate.reset();
    for (auto* gate : GetComponentsInChildren<Gate>(false)) {
        _scrGate = gate;
        break;
    }
    if (_scrGate) {
        _scrGate->gameObject()->SetActive(true);
        _scrGate->SetStageNum(iGateNum);
    }
}

Stage_Centor* Stage::PickBossPoint(std::vector<platform::Ref<Stage_Centor>>& list) {
    bool anyFree = false;
    for (auto& p : list)
        if (p && !p->IsUsed) anyFree = true;
    // Locks are lifted only when no point of whatever type is free. One free point of another type
    // is enough to keep the type-2 and type-0 points locked.
    if (!anyFree)
        for (auto& p : list)
            if (p) p->Unuse();
    std::vector<Stage_Centor*> candidates;
    // Type 0 is looked at only if type 2 gave nothing. With a locked type-2 point and two free
    // type-0 points, the draw is between those two.
    for (int32_t type : {2, 0}) {
        for (auto& p : list)
            if (p && !p->IsUsed && p->GetSpawnType() == type) candidates.push_back(p.get());
        if (!candidates.empty()) break;
    }
    if (candidates.empty()) return nullptr;  // only other kinds of point are free
    Stage_Centor* pick = candidates[world().random().Range(0, static_cast<int>(candidates.size()))];
    pick->Use();
    return pick;
}

Stage_Centor* Stage::PickPoint(std::vector<platform::Ref<Stage_Centor>>& list, int32_t iType) {
    std::vector<Stage_Centor*> candidates;
    // Unlike PickBossPoint, this neither reads nor sets the lock, so the same point can be drawn
    // twice in a row.
    for (int32_t type : {iType, 0}) {
        for (auto& p : list)
            if (p && p->GetSpawnType() == type) candidates.push_back(p.get());
        if (!candidates.empty()) break;
    }
    if (candidates.empty()) return nullptr;
    return candidates[world().random().Range(0, static_cast<int>(candidates.size()))];
}

void Stage::UpdateGateIndicator() {
    auto* sm = StageManager::_this.get();
    if (!sm || !sm->_bStageStart || !_scrGate) return;
    const bool npc = CharacterManager::_this && CharacterManager::_this->_bNpcEnable;
    // A closed gate is still pointed at while _bNpcEnable is set.
    if (!_scrGate->IsGateOn() && !npc) return;
    auto* indicators = IndicatorManager::_this.get();
    auto* rig = CameraMovement::_this.get();
    if (!indicators || !rig || !rig->_mainCamera) return;
    const platform::Vector3 p = rig->_mainCamera->WorldToScreenPoint(_scrGate->transform()->position());
    const auto& screen = world().Get<platform::Screen>();
    // A point behind the camera can still project to coordinates inside the screen, hence the test
    // on z. The borders count as outside: on a screen 1080 wide, x = 1080 sets the indicator and x
    // = 1079 can cancel it.
    if (p.z > 0 && p.x > 0 && p.x < static_cast<float>(screen.width()) && p.y > 0 &&
        p.y < static_cast<float>(screen.height()))
        indicators->CancelIndicator(0);
    else
        indicators->SetIndicator(0, _scrGate->gameObject());
}

}  // namespace qm
