#pragma once
// MainScene_PopupUnlockMode: the paged notice of a newly unlocked mode (hell, daily dungeons,
// time attack). A notice asked for while one is shown waits in a queue; after the last page of
// the last notice the dim background goes and the first reserved lobby tutorial starts. Taps are
// locked for a second after each new notice, never between the pages of one.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "progress/SaveDataType.hpp"

namespace qm {

struct UnlockModeData {
    std::vector<platform::Ref<platform::GameObject>> _page;
};

class MainScene_PopupUnlockMode : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> _goUnlockUI;  // header of each kind
    std::vector<UnlockModeData> _listUnlockPage;                    // pages of each kind
    TUTORIAL_TYPE _eType = TUTORIAL_TYPE::END;
    int32_t _iIndex = 0;
    int32_t _iType = 0;  // 0 hell, 1 daily dungeons, 2 time attack
    bool _bTouch = false;
    std::deque<TUTORIAL_TYPE> _listReservation;

    MainScene_PopupUnlockMode();
    void SetData(TUTORIAL_TYPE eType);
    void SetData2(TUTORIAL_TYPE eType);
    void TouchPossible();
    void BtnExit();

    // The kind of a notice type; any other type keeps `iPrevious`.
    static int32_t KindOf(TUTORIAL_TYPE eType, int32_t iPrevious);
};

// The registry's open: dim background, show, SetData.
void OpenUnlockMode(TUTORIAL_TYPE eType);

}  // namespace qm
