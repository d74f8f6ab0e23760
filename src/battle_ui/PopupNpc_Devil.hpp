#pragma once
// PopupNpc_Devil: two relic cards, one of which the player takes for free; the devil and the
// doctor share it.
#include <array>

#include "battle/Character.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class RelicIconButton;
struct RelicData;

class PopupNpc_Devil : public platform::Component {
  public:
    std::array<platform::Ref<RelicIconButton>, 2> _relic;
    NPCType _eType = NPCType::DEVIL;

    PopupNpc_Devil();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { CancelInvoke(); }

    // A missing relic leaves its card hidden.
    void SetData(const RelicData* dataA, const RelicData* dataB, NPCType eType);
    void Click(const RelicData& data);
    void TutorialCheck();
    void Exit();
};

}  // namespace qm
