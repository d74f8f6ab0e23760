#pragma once
// Seam until the developer tools land: the damage meter the damage rules report to. Only a
// developer panel starts it; in a normal battle it stays closed and every report returns at once.
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class DPSManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> _goParent;
    float _fDamage = 0;
    float _fRelicDamage = 0;
    float _fSkillDamage = 0;
    bool _bDPSStart = false;

    void Close() {
        if (_goParent) _goParent->SetActive(false);
    }
    void AddDamage(float fDamage) {
        if (_bDPSStart) _fDamage += fDamage;
    }
    void AddDamageRelic(float fDamage) {
        if (_bDPSStart) _fRelicDamage += fDamage;
    }
    void AddDamageSkill(float fDamage) {
        if (_bDPSStart) _fSkillDamage += fDamage;
    }
};

}  // namespace qm
