/*
 * Places a ground marker and runs its time in one of two ways. The bullet path sizes the marker
 * and, given a fill time, starts a coroutine that grows the fill child to full size and then calls
 * back. The character path uses two chained Invoke timers, Play and then DisableObj. Both paths
 * raise _iUse, which lets a running fill notice that the marker has been taken for a later use.
 * OnDisable ends the use: it cancels the timers, drops the stored callback and returns the marker
 * to its pool.
 */
#include "enemy_projectiles/WarningRange.hpp"

#include "battle/GameManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/World.hpp"

namespace qm {

using platform::Vector3;

// The strings given to Invoke further down are the names registered here, so the two must stay
// equal.
WarningRange::WarningRange() {
    RegisterMethod("Play", &WarningRange::Play);
    RegisterMethod("DisableObj", &WarningRange::DisableObj);
}

void WarningRange::SetWarningRange_Bullet(const Vector3& point, float t, const Vector3& range,
                                          std::function<void()> callback, bool bGameObjDisable) {
    _bUse = true;
    ++_iUse;
    // Without a positive fill time the marker is only placed and scaled, with its fill child
    // hidden. This also keeps a zero t out of the division in IEFill.
    if (t > 0) {
        if (_transWarning) _transWarning->gameObject()->SetActive(true);
        if (CoroutineManager* scheduler = CoroutineManager::_this.get())
            scheduler->StartUpdateCoroutine(IEFill({point.x, 0, point.z}, t, range, std::move(callback), bGameObjDisable),
                                            gameObject());
        return;
    }
    transform()->SetPosition({point.x, 0, point.z});
    transform()->SetLocalScale({range.x, 1, range.z});
    if (_transWarning) _transWarning->gameObject()->SetActive(false);
}

platform::Routine WarningRange::IEFill(Vector3 point, float t, Vector3 range, std::function<void()> callback,
                                       bool bGameObjDisable) {
    platform::Ref<WarningRange> self(this);
    const int use = _iUse;
    // The zero vector means the scale is not yet captured. Taking it once keeps repeated fills
    // from compounding: an original x of 2 with range 3 gives 6 each time, not 6 and then 18.
    if (_vec3OriScale == Vector3(0, 0, 0)) _vec3OriScale = transform()->localScale();
    transform()->SetLocalScale({_vec3OriScale.x * range.x, 1, _vec3OriScale.z * range.z});
    transform()->SetPosition(point);
    if (_transWarning) _transWarning->SetLocalScale({0, 0, 0});
    float p = 0;
    co_yield nullptr;
    while (true) {
        // The object may be destroyed or reused during a yield, so the handle and the use number
        // are checked again after each one.
        WarningRange* w = self.get();
        if (!w || w->_iUse != use) co_return;
        // With t = 2 and frames of 0.5 s, p runs 0.25, 0.5, 0.75 and then reaches 1, which ends
        // the loop.
        p += platform::Time::deltaTime() / t;
        if (p >= 1) break;
        if (w->_transWarning) w->_transWarning->SetLocalScale({p, 1, p});
        co_yield nullptr;
    }
    WarningRange* w = self.get();
    if (w->_transWarning) w->_transWarning->SetLocalScale({1, 1, 1});
    if (callback) callback();
    // The flag goes straight to SetActive: true leaves the marker active, false switches it off.
    w->gameObject()->SetActive(bGameObjDisable);
}

void WarningRange::SetWarningRange_Char(const Vector3& point, std::function<void()> callback, float fRadius,
                                        float fActionTime) {
    GameManager* gm = GameManager::_this.get();
    transform()->SetPosition(gm ? gm->FindEnablePosition(point, fRadius) : point);
    _actionFinish = std::move(callback);
    _bUse = true;
    ++_iUse;
    _fActionStartTime = fActionTime;
    Invoke("Play", 0.05f);
}

// Second half of the chain: an action time of 1 ends 1.05 s after SetWarningRange_Char, because
// Play itself waits 0.05 s.
void WarningRange::Play() { Invoke("DisableObj", _fActionStartTime); }

void WarningRange::DisableObj() {
    // Taken before the call: the callback may hand the marker out again.
    auto finish = std::move(_actionFinish);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly before the
    // callback can store a new one.
    _actionFinish = nullptr;
    if (finish) finish();
    gameObject()->SetActive(false);
}

void WarningRange::OnDisable() {
    CancelInvoke();
    // Without a use in progress there is nothing to give back, so a second disable does not repool
    // the marker again.
    if (!_bUse) return;
    _bUse = false;
    _actionFinish = nullptr;
    if (!pool.expired()) Repool();
}

}  // namespace qm
