/*
 * Moves the boss by teleport. SetPreAttack picks a random spot around the target, stores it in
 * _vec3MovePos and marks it; SetMove later jumps there, replays the effects and ends the entry, so
 * it relies on the pre-attack having run. The effect objects are copies made in Init2 and are
 * shown or hidden as needed. Both ways of dying hide them.
 */
#include "enemies/Enemy_Slime_Tesla_Giant.hpp"

#include "battle/GameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

using platform::Vector3;

namespace {
void Show(platform::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Enemy_Slime_Tesla_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    if (!_goTeleportEffectStartClone) {
        const auto make = [this](const std::string& templ) -> platform::GameObject* {
            // An empty template name gives no copy, which is why later uses test for null.
            return templ.empty() ? nullptr : world().Instantiate(templ, nullptr);
        };
        _goTeleportPosEffectClone = make(_goTeleportPosEffect);
        _goTeleportEffectStartClone = make(_goTeleportEffectStart);
        _goTeleportEffectEndClone = make(_goTeleportEffectEnd);
    }
    HideCopies();
}

void Enemy_Slime_Tesla_Giant::HideCopies() {
    Show(_goTeleportPosEffectClone.get(), false);
    Show(_goTeleportEffectStartClone.get(), false);
    Show(_goTeleportEffectEndClone.get(), false);
}

void Enemy_Slime_Tesla_Giant::SetPreAttack() {
    Enemy_Slime_Pattern_Gather::SetPreAttack();
    if (IsDead()) return;
    const float r = _currentPattern && _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
    // The two offsets are drawn separately, so the area is a square: with r at 3 a corner lies
    // about 4.2 from the target, not 3.
    const float x = platform::Random::Range(-r, r);
    const float z = platform::Random::Range(-r, r);
    platform::Transform* target = TargetTrans();
    const Vector3 wanted = (target ? target->position() : transform()->position()) + Vector3(x, 0, z);
    GameManager* game = GameManager::_this.get();
    // The manager may return another spot than the one wanted. The result is stored so that the
    // marker and the later jump use the same place.
    _vec3MovePos = game ? game->FindEnablePosition(wanted) : wanted;
    if (platform::GameObject* marker = _goTeleportPosEffectClone.get()) {
        marker->transform()->SetPosition(_vec3MovePos);
        marker->SetActive(true);
    }
}

// The whole move happens in this one call, whatever the type, so there is no travel over several
// frames.
void Enemy_Slime_Tesla_Giant::SetMove(EnemyPatternType /*type*/) {
    if (IsDead()) return;
    transform()->SetPosition(_vec3MovePos);
    platform::GameObject* start = _goTeleportEffectStartClone.get();
    platform::GameObject* end = _goTeleportEffectEndClone.get();
    platform::GameObject* marker = _goTeleportPosEffectClone.get();
    // Hidden and shown again, so they play from their start.
    Show(start, false);
    Show(end, false);
    Show(start, true);
    Show(end, true);
    Show(marker, false);
    auto* navi = _navi.get();
    if (start) start->transform()->SetPosition(transform()->position());
    if (end) end->transform()->SetPosition(navi ? navi->destination() : transform()->position());
    for (platform::GameObject* go : {start, end, marker})
        if (go) go->transform()->SetForward(Vector3(0, 0, -1));
    // Played before IteratorCheck, which may change the current entry and with it the sound.
    PlayEntrySound(0);
    IteratorCheck();
}

void Enemy_Slime_Tesla_Giant::Dead() {
    Enemy_Slime_Pattern_Gather::Dead();
    // A death between the pre-attack and the jump would otherwise leave the marker standing at a
    // spot the boss will not reach.
    HideCopies();
}

void Enemy_Slime_Tesla_Giant::Dead_NoSpecial() {
    Enemy_Slime_Pattern_Gather::Dead_NoSpecial();
    // This path needs its own call, since it does not pass through the Dead override above.
    HideCopies();
}

}  // namespace qm
