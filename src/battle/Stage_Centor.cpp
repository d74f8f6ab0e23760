/*
 * Reads a spawn point's place and size from its transform and keeps an in-use flag that Use sets
 * for a limited time.
 */
#include "battle/Stage_Centor.hpp"

#include "platform/core/Transform.hpp"

namespace qm {

Stage_Centor::Stage_Centor() {
    // Invoke in Use finds the method by this string, so both spellings must match.
    RegisterMethod("Unuse", &Stage_Centor::Unuse);
}

float Stage_Centor::GetSpawnRadius() const {
    return transform()->localScale().x;
}

platform::Vector3 Stage_Centor::GetPosition() const {
    return transform()->position();
}

void Stage_Centor::Use() {
    IsUsed = true;
    Invoke("Unuse", kUseLockSeconds);
}

void Stage_Centor::Unuse() {
    IsUsed = false;
    // Drops a timer still pending after an early release, which would otherwise cut a later lock
    // short.
    CancelInvoke();
}

}  // namespace qm
