/*
 * The collider's enabled flag is the shell's state: on means whole, off means broken. FireRelic
 * caches the player's objects and makes the shell whole, Update keeps it on the player, and
 * OnTriggerEnter counts touches until the limit switches it off and schedules EnableObj to restore
 * it.
 */
#include "abilities/Relic_TurtleShell.hpp"

#include <fmt/format.h>

#include "abilities/RelicFieldSupport.hpp"
#include "battle/Player.hpp"
#include "battle/TextEffectManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;

Relic_TurtleShell::Relic_TurtleShell() { RegisterMethod("EnableObj", &Relic_TurtleShell::EnableObj); }

void Relic_TurtleShell::FireRelic(Player* player) {
    // The floating text is looked up once and kept, so later blocks need no lookup.
    if (value.empty() && LocalizingManager::_this) value = LocalizingManager::_this->GetLocalizingValue("local0021");
    // The first player passed in is remembered; later calls go on using those cached objects.
    if (!_myTransform && player) {
        _transPlayerTarget = player->GetTargetingTrans() ? player->GetTargetingTrans()->gameObject() : player->gameObject();
        _transPlayer = player->gameObject();
        _myTransform = true;
    }
    if (platform::GameObject* p = _transPlayer.get()) transform()->SetPosition(p->transform()->position());
    EnableObj();
    battle::Trace(world(), "relic: turtle shell on the player");
}

void Relic_TurtleShell::EnableObj() {
    if (_col) _col->SetEnabled(true);
    // Each whole shell starts counting from zero, so touches from before a break do not carry
    // over.
    _iBlockCount = 0;
    Show(_goModel, true);
}

bool Relic_TurtleShell::IsWhole() const { return _col && _col->enabled(); }

void Relic_TurtleShell::Update() {
    platform::GameObject* p = _transPlayer.get();
    if (!p) return;
    transform()->SetPosition(p->transform()->position());
    transform()->SetForward(p->transform()->forward());
}

void Relic_TurtleShell::OnTriggerEnter(platform::Collider* other) {
    // Contacts reported after the break are ignored, so one break schedules one restoration.
    if (!HasTag(other, "ProjectileCol") || !IsWhole()) return;
    ++_iBlockCount;
    if (TextEffectManager* te = TextEffectManager::_this.get()) {
        platform::GameObject* at = _transPlayerTarget ? _transPlayerTarget.get() : _transPlayer.get();
        if (at) te->SetFloatingText(at->transform()->position(), value, GameDataDefine::_gColorMiss, false);
    }
    // The limit is a float: 3 breaks the shell on the third touch, and 2.5 would as well, since 2
    // is still below it.
    if (static_cast<float>(_iBlockCount) >= R(*this, 0)) {
        Invoke("EnableObj", V(*this, 2));
        if (_col) _col->SetEnabled(false);
        Show(_goModel, false);
        battle::Trace(world(), fmt::format("relic: turtle shell breaks after {} blocks", _iBlockCount));
    }
}

// Between rooms only the model goes; the collider keeps its state.
void Relic_TurtleShell::Stop() { Show(_goModel, false); }
void Relic_TurtleShell::Play() { Show(_goModel, true); }

}  // namespace qm
