/*
 * Keeps the player's floating bars on screen above the player and fills them. Init stores whom to
 * follow, and LateUpdate projects that point through the camera each time it runs. HP and shield
 * changes go through SetBars, which rescales both gauges together; SetHPGage also starts a routine
 * that lowers the trailing bar, with _bHpDelayBarControl allowing one such routine at a time. The
 * ammunition pips are rebuilt by SetAmmos and switched by index in UseAmmos.
 */
#include "battle/PlayerUI.hpp"

#include "battle/PlayerUI_Ammo.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

namespace {
// Where the bars wait until Place gives them a real screen position.
const platform::Vector3 kHidden{0, -100, 0};

// An unset gauge reads as 0, so the drain routine finds nothing to catch up with and ends.
float Fill(const platform::Ref<GageUI>& g) {
    return g ? g->GetGageForFill() : 0.0f;
}
void SetFill(const platform::Ref<GageUI>& g, float v) {
    if (auto* gage = g.get()) gage->SetGageForFill(v);
}
}  // namespace

void PlayerUI::Init(const std::string& /*strSkillNo*/, platform::Transform* transPos, float fHeight,
                    bool /*bReset*/) {
    if (!_mainCamera) _mainCamera = platform::Camera::main(world());
    if (!_myTransform) _myTransform = gameObject();
    // Held as a Ref to the game object, so that Place can tell when the followed object is gone
    // and leave the bars where they are.
    _transParentPos = transPos ? transPos->gameObject() : nullptr;
    _fHeight = fHeight;
    transform()->SetPosition(kHidden);
    _bHpDelayBarControl = false;
}

void PlayerUI::ReInit() {
    gameObject()->SetActive(true);
    transform()->SetPosition(kHidden);
    _bHpDelayBarControl = false;
}

void PlayerUI::LateUpdate() {
    Place();
}

void PlayerUI::PreSetPosition(platform::Transform* /*trans*/) {
    Place();
}

// Lifts the followed position by _fHeight in the world, then projects it. The depth is dropped,
// leaving the bars at z = 0 on screen.
void PlayerUI::Place() {
    platform::GameObject* followed = _transParentPos.get();
    if (!followed) return;
    const platform::Vector3 p = followed->transform()->position();
    _vec3Pos = {p.x, p.y + _fHeight, p.z};
    if (!_mainCamera) _mainCamera = platform::Camera::main(world());
    if (platform::Camera* camera = _mainCamera.get()) {
        const platform::Vector3 screen = camera->WorldToScreenPoint(_vec3Pos);
        transform()->SetPosition({screen.x, screen.y, 0});
    }
}

// [SECTION] bars

void PlayerUI::SetBars(float fHp, float fHpMax, float fShield) {
    // A shield widens the scale that both gauges share. HP 60 of 100 with shield 20 gives a total
    // of 120: the HP gauge shows 0.5 and the shield gauge behind it (60 + 20) / 120, about 0.67.
    // Without a shield the HP gauge shows 0.6. A total of zero empties both.
    const float total = fShield > 0 ? fHpMax + fShield : fHpMax;
    SetFill(_scrSdGage, total > 0 ? (fHp + fShield) / total : 0);
    SetFill(_scrHPGage, total > 0 ? fHp / total : 0);
    if (platform::Text* text = _textHpAmount.get()) text->SetText(std::to_string(static_cast<int32_t>(fHp)));
}

void PlayerUI::SetHpGage_NoDelay(float fHp, float fHpMax, float fShield) {
    SetBars(fHp, fHpMax, fShield);
    SetFill(_scrTempGage, Fill(_scrHPGage));
}

void PlayerUI::SetHPGage(float fHp, float fHpMax, float fShield) {
    SetBars(fHp, fHpMax, fShield);
    // Hidden bars don't drain: the trailing bar jumps to the HP bar and no routine starts.
    if (!gameObject()->activeInHierarchy()) {
        SetFill(_scrTempGage, Fill(_scrHPGage));
        return;
    }
    // A running drain reads the HP gauge anew on each pass, so it follows this change as well.
    if (_bHpDelayBarControl) return;
    _bHpDelayBarControl = true;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEHpDelayBar(this), gameObject());
    else
        StartCoroutine(IEHpDelayBar(this));
}

// Lowers the trailing bar by one full gauge per second, so a gap of 0.3 closes in about 0.3 s. The
// first pass only subtracts; writing begins with the second. The Ref is tested again after each
// yield because the bars may have been destroyed meanwhile.
platform::Routine PlayerUI::IEHpDelayBar(platform::Ref<PlayerUI> self) {
    if (!self) co_return;
    float f = Fill(self->_scrTempGage);
    co_yield nullptr;
    for (int step = 2; self; ++step) {
        if (step >= 3) SetFill(self->_scrTempGage, f);
        if (Fill(self->_scrHPGage) < Fill(self->_scrTempGage)) {
            f -= platform::Time::deltaTime();
            co_yield nullptr;
            continue;
        }
        // Reached when the trailing bar has caught up or healing has lifted HP above it; either
        // way it snaps level and a new drain may start.
        SetFill(self->_scrTempGage, Fill(self->_scrHPGage));
        self->_bHpDelayBarControl = false;
        co_return;
    }
}

void PlayerUI::SetSpGage(float fRatio) {
    SetFill(_scrSPGage, fRatio);
    if (auto* effect = _goSkillGageEffect.get()) effect->SetActive(fRatio >= 1);
}

// [SECTION] ammunition pips

void PlayerUI::SetAmmos(int32_t iMaxCount, bool bUse) {
    platform::GameObject* row = _goAmmosParents.get();
    if (row) row->SetActive(bUse);
    if (auto* pip = _goAmmo.get()) pip->SetActive(false);
    // Hiding the row leaves the old pips in the list; they are destroyed when a row is next built.
    if (!bUse) return;
    for (const auto& old : _listAmmos)
        if (PlayerUI_Ammo* pip = old.get()) world().Destroy(pip->gameObject());
    _listAmmos.clear();
    for (int32_t i = 0; i < iMaxCount; ++i) {
        platform::GameObject* go =
            world().Instantiate(_strAmmoTemplate, row ? row->transform() : transform());
        PlayerUI_Ammo* pip = go ? go->GetComponent<PlayerUI_Ammo>() : nullptr;
        // A failed pip is left out, so the list can be shorter than iMaxCount; UseAmmos checks its
        // index for that reason.
        if (!pip) continue;
        go->SetActive(true);
        pip->UseAmmo(true);
        _listAmmos.emplace_back(pip);
    }
}

// Empties the pip at iUseIndex, or with bReset recharges the whole row and ignores the index. On a
// pip itself, true means charged and false empty.
void PlayerUI::UseAmmos(int32_t iUseIndex, bool bReset) {
    if (bReset) {
        for (const auto& p : _listAmmos)
            if (PlayerUI_Ammo* pip = p.get()) pip->UseAmmo(true);
        return;
    }
    if (iUseIndex < 0 || static_cast<std::size_t>(iUseIndex) >= _listAmmos.size()) return;
    if (PlayerUI_Ammo* pip = _listAmmos[static_cast<std::size_t>(iUseIndex)].get()) pip->UseAmmo(false);
}

}  // namespace qm
