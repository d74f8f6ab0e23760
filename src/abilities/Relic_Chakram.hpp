#pragma once
// The CHAKRAM relic: turns toward the nearest enemy and throws its blades, fanned out by their
// authored angles; it frees itself once every blade is back.
#include <vector>

#include "abilities/Relic.hpp"
#include "abilities/Relic_ChakramChild.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_Chakram : public Relic {
  public:
    std::vector<platform::Ref<Relic_ChakramChild>> _listChild;  // the blades, children of the chakram
    platform::WaitForSeconds _wait{0.1f};                        // the end check's polling interval

    using Relic::FireRelic;
    void SetAttackDmg(int32_t iAt) override;  // the blades hit, the chakram never does
    void ChangeData(RelicDataScriptableObject* data) override;
    void FireRelic(Player* player) override;
    void Stop() override;

  private:
    platform::Routine IEEndCheck();
};

}  // namespace qm
