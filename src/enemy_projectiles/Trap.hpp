#pragma once
// Trap: the base of every room trap. Once the room has started, its state loop runs the routine
// named after the current state, waits for it to end and repeats with the state it left, for as
// long as the trap's object is active. A trap switches its own collider, animation and effects;
// nothing here turns a contact with it into damage.
#include <optional>
#include <string_view>

#include "enemy_projectiles/TrapData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class Animator;
}

namespace qm {

class Trap : public platform::Component {
public:
    enum class TrapState { IDLE = 0, PRE_ON = 1, ON = 2, OFF = 3, OUT_OF_USE = 4 };
    static std::string_view StateName(TrapState s);

    // ---- set on the object
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::Collider> _col;
    int _iTrapNo = 0;

    // ---- state
    std::optional<TrapData> _trapData;
    TrapState _eTrapState = TrapState::IDLE;

    Trap();

    virtual void Init() {}
    virtual void SetGameObjectActive(int /*active*/) {}
    virtual void SetAnimation(TrapState /*state*/) {}
    virtual int GetAttackDamage() const { return 0; }
    // The trigger input: a plate or a switch gate fires its trap through it.
    virtual void Play() {}
    virtual TrapState GetState() const { return _eTrapState; }
    virtual void SetState(TrapState /*state*/) {}
    virtual void StartFCM();
    virtual platform::Routine IEStartFCM();
    virtual void KillCoroutine() {}
    virtual platform::Routine ON();
    virtual platform::Routine OFF();
    virtual platform::Routine PRE_ON();
    virtual platform::Routine IDLE();
    virtual platform::Routine OUT_OF_USE();

protected:
    // Looks the record up once; false (with an error naming the trap) when the level has none.
    bool LookUpRecord();
    void SetCollider(bool on);
    void Trigger(std::string_view name);
    // A state change a person would see, in the run's trace.
    void TraceState(TrapState s) const;
    // Waits frame by frame, adding each frame's time, until `seconds` have passed.
    static platform::Routine Wait(float seconds);
    float SignTime() const { return _trapData ? _trapData->_fSignTime : 0; }
    float OnTime() const { return _trapData ? _trapData->_fOnTime : 0; }
    float OffTime() const { return _trapData ? _trapData->_fOffTime : 0; }
    int Attack() const { return _trapData ? _trapData->_iAttack : 0; }
};

}  // namespace qm
