#pragma once
// Enemy_Slime_Aura_Giant: a boss on the pattern engine that builds attack and buff wards around
// the player and swings at close range. Its script chooses between building and swinging by how
// many wards of each sort stand (IsIterSkip); its attack clips call BuildWard and Swing by name.
#include <array>
#include <string>
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Object_AuraWard;

class Enemy_Slime_Aura_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    struct WardPref {
        std::string strTemplate;  // object template of the ward
        int iEnemyNo = 0;         // the enemy number its template carries
    };
    std::array<WardPref, 2> _ward;  // [0] attack ward, [1] buff ward
    int _iAttackWardMaxCount = 2;
    int _iBuffWardMaxCount = 1;
    float _fBuffWardDelay = 8;
    std::vector<platform::Ref<Enemy>> _listWard;
    bool _bBuffWardBuildPossible = true;

    Enemy_Slime_Aura_Giant();

    void Init2() override;
    bool IsIterSkip(EnemyPatternData& entry) override;
    void BuildWard(int iIndex);
    void BuffWardBuildPossible();
    void Swing();

    int LivingWardCount(int iIndex) const;
};

}  // namespace qm
