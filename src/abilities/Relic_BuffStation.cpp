/*
 * Drops a station at the player's position that grants one randomly drawn bonus while the player
 * stands in it. The first FireRelic draws the bonus and starts IEPlace, which waits for the stage
 * and a delay before showing the model; EnableCol then opens the trigger. Entering adds _fOriValue
 * and leaving subtracts it, so that field must match what was applied. Stop resets the draw for
 * the next use.
 */
#include "abilities/Relic_BuffStation.hpp"

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "abilities/RelicSupport.hpp"
#include "battle/Player.hpp"
#include "battle/StageManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

namespace {
// Uses the same order as the cases in AddBuff and the tuning values 0 to 2.
constexpr const char* kBonusName[3] = {"attack", "attack speed", "damage reduction"};
}

Relic_BuffStation::Relic_BuffStation() { RegisterMethod("EnableCol", &Relic_BuffStation::EnableCol); }

// Takes a signed change: callers pass the negative of an earlier value to take it back.
void Relic_BuffStation::AddBuff(float value) {
    RelicManager* m = RelicManager::_this.get();
    if (!m) return;
    switch (_iRandIndex) {
        case 0: m->SetBuff_Atk(value); break;
        case 1: m->SetBuff_Atks(value); break;
        case 2: m->SetBuff_DR(value); break;
        default: break;
    }
}

void Relic_BuffStation::FireRelic(Player* player) {
    // An index of -1 means no bonus is drawn yet; later firings keep the drawn bonus and just
    // refresh its value.
    if (_iRandIndex == -1) {
        if (!_transPlayer && player) _transPlayer = player->gameObject();
        // The trigger stays off until EnableCol, so the player cannot collect the bonus before the
        // station has landed.
        if (_col) _col->SetEnabled(false);
        if (_goModel) _goModel->SetActive(false);
        _iRandIndex = platform::Random::Range(0, 3);
        for (int i = 0; i < 3; ++i)
            if (_goBuffIcons[static_cast<size_t>(i)]) _goBuffIcons[static_cast<size_t>(i)]->SetActive(i == _iRandIndex);
        relic::Run(IEPlace(++life_), gameObject());
    } else if (_bEnter) {
        // A copy gained or lost while inside: the applied bonus becomes the new value at once.
        AddBuff(-_fOriValue);
        AddBuff(relic::R(*this, static_cast<size_t>(_iRandIndex)));
    }
    // Updated last, because the branch above still needs the old value. A copy gained while
    // outside counts from the next entry.
    _fOriValue = relic::R(*this, static_cast<size_t>(_iRandIndex));
}

platform::Routine Relic_BuffStation::IEPlace(int life) {
    platform::Ref<Relic_BuffStation> self(this);
    while (self && life_ == life) {
        StageManager* stages = StageManager::_this.get();
        // With no stage manager the routine goes on waiting.
        if (stages && stages->_bStageStart) break;
        co_yield nullptr;
    }
    float wait = relic::V(*this, 0);
    while (self && life_ == life && wait > 0) {
        wait -= relic::Dt(*this);
        co_yield nullptr;
    }
    if (!self || life_ != life) co_return;
    // The position is read after the delay, so the station lands where the player is by then.
    if (_transPlayer) transform()->SetPosition(_transPlayer->transform()->position());
    if (_goModel) _goModel->SetActive(true);
    relic::Sound("fx_relic_buffbeacon");
    relic::Trace(*this, fmt::format("relic: buff station lands ({} +{:.2f})", kBonusName[_iRandIndex], _fOriValue));
}

void Relic_BuffStation::EnableCol() {
    if (_col) _col->SetEnabled(true);
}

void Relic_BuffStation::OnTriggerEnter(platform::Collider* other) {
    // The _bEnter test keeps a second player collider from adding the bonus twice.
    if (!other || !other->CompareTag("Player") || _bEnter || _iRandIndex < 0) return;
    _bEnter = true;
    AddBuff(_fOriValue);
    relic::Trace(*this, fmt::format("relic: buff station {} +{:.2f} on", kBonusName[_iRandIndex], _fOriValue));
}

void Relic_BuffStation::OnTriggerExit(platform::Collider* other) {
    if (!other || !other->CompareTag("Player") || !_bEnter) return;
    _bEnter = false;
    AddBuff(-_fOriValue);
    relic::Trace(*this, fmt::format("relic: buff station {} off", kBonusName[_iRandIndex]));
}

void Relic_BuffStation::Stop() {
    if (_bEnter) {
        // The bonus is taken back before the index is reset, since AddBuff does nothing at -1 and
        // the bonus would remain.
        AddBuff(-_fOriValue);
        _bEnter = false;
    }
    _iRandIndex = -1;
    gameObject()->SetActive(false);
}

}  // namespace qm
