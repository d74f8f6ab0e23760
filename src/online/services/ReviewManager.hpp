#pragma once
// ReviewManager: arms a review trigger at a happy moment (a cleared chapter, a special box
// opened with an ad, a fusion above class 4) and asks the question the next time the lobby
// calls RequestReview, until the player answers. Its state lives in the PROGRESS part.
#include <functional>

#include "platform/core/Component.hpp"

namespace qm {

class ReviewManager : public platform::Component {
public:
    bool _bChapterClear = false;
    bool _bSpecialBoxAdOpen = false;
    bool _bRegendEquipForge = false;

    // The lobby's review popup (yes, no, close actions); the lobby installs it.
    std::function<void(std::function<void()>, std::function<void()>, std::function<void()>)> _funcPopupReview;

    void ConditionCheck(int iRequestType);
    void RequestReview();
    void PopupYes();
    void PopupNo();
    void PopupExit();
};

}  // namespace qm
