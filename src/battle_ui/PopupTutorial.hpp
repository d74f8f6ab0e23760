#pragma once
// PopupTutorial: the tutorial text box: a bottom box, a top box and a one-line action prompt
// shown while the game stays playable.
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class PopupTutorial : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goBgDown;
    platform::Ref<platform::Text> _txtDescDown;
    platform::Ref<platform::GameObject> _goBgUp;
    platform::Ref<platform::Text> _txtDescUp;
    platform::Ref<platform::GameObject> _goAction;
    platform::Ref<platform::Text> _txtAction;

    // iPos 0: the bottom box alone, 1: the top box alone, -1: the action prompt alone; any
    // other position changes nothing. iType is not read.
    void SetData(int32_t iType, int32_t iPos, const std::string& strDesc);
};

}  // namespace qm
