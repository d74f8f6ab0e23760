#pragma once
// A room in which everything must be killed before the gate opens.
#include <vector>

#include "battle/Stage.hpp"

namespace qm {

class Stage_Annihilation : public Stage {
  public:
    std::vector<platform::Ref<Stage_Centor>> _listTransCenter;

    void Init(int32_t iChapterNo) override;
    Stage_Centor* GetStageCentor(int32_t iSpawnType) override;
    void Update() override { UpdateGateIndicator(); }
    void OnDisable() override { _listTransCenter.clear(); }
};

}  // namespace qm
