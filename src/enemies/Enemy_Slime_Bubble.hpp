#pragma once
// Enemy_Slime_Bubble: swells as it loses HP (and shrinks when healed); its shots keep leaving
// at the height recorded at set-up, and its second attack fires more shots the lower its HP.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Bubble : public Enemy_Slime_Pattern_Gather {
public:
    float _fScaleValue = 1;  // at 0 HP the scale is (1 + this) times the starting scale
    float _fOriScale = 0;    // starting uniform scale, taken once from the template
    float _fTime = 0;        // time gathered toward the next shot of the second attack
    int _iFireCount = 0;     // shots of the second attack in this pass through the list
    platform::Vector3 _vec3OriginalFirePos{0, 0, 0};

    void Init2() override;
    void UseHp(int iHp) override;
    void SetAttackEnd() override;
    using Enemy_Slime_Pattern_Gather::CreateBullet;
    void CreateBullet(int iFire, float fDegree) override;
    void IterReset() override;
    platform::Routine ATK02() override;

    // Shots the second attack needs at the current HP: 3 at full HP, 15 just above 0.
    int ShotsNeeded() const;
};

}  // namespace qm
