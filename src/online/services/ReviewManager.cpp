/*
 * Decides when the player may be asked for a review and records the answer. ConditionCheck arms a
 * trigger, RequestReview spends it by opening the popup, and the popup's three actions write the
 * outcome to the saved progress. State 0 means still open, 1 yes and 2 no; a nonzero state ends
 * the asking.
 */
#include "online/services/ReviewManager.hpp"

#include "foundation/core/FunctionManager.hpp"
#include "online/AppPlayManager.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
SaveGameData_Progress* Progress() {
    auto* gdm = GameDataManager::_this.get();
    return gdm ? gdm->_saveGameDataProgress.get() : nullptr;
}
void SaveProgress() {
    if (auto* gdm = GameDataManager::_this.get()) gdm->SaveData({SaveDataType::PROGRESS});
}
}  // namespace

void ReviewManager::ConditionCheck(int iRequestType) {
    auto* progress = Progress();
    if (!progress || progress->_iReviewState != 0) return;
    auto last = FunctionManager::ChangeStringToDateTime(progress->_strReviewLastRequestTime);
    auto now = FunctionManager::GetCurruntDateTime();
    // The stored time is a "not before" mark: the present must be strictly later. A time that
    // cannot be parsed, such as none saved yet, does not block.
    if (last && !(now > *last)) return;
    progress->_iReviewState = 0;
    progress->_strReviewLastRequestTime = now.ToString();
    SaveProgress();
    switch (iRequestType) {
        case 0: _bChapterClear = true; break;
        case 1: _bSpecialBoxAdOpen = true; break;
        case 2: _bRegendEquipForge = true; break;
        default: break;
    }
}

void ReviewManager::RequestReview() {
    if (!_bChapterClear && !_bSpecialBoxAdOpen && !_bRegendEquipForge) return;
    // Cleared before the popup opens, so several armed triggers lead to one question.
    _bChapterClear = _bSpecialBoxAdOpen = _bRegendEquipForge = false;
    if (!_funcPopupReview) return;
    // The popup may keep these actions longer than this component lives, hence the checked
    // reference in each.
    platform::Ref<ReviewManager> self = this;
    _funcPopupReview([self] { if (self) self->PopupYes(); }, [self] { if (self) self->PopupNo(); },
                     [self] { if (self) self->PopupExit(); });
}

void ReviewManager::PopupYes() {
    if (auto* p = Progress()) {
        p->_iReviewState = 1;
        p->_strReviewLastRequestTime = FunctionManager::GetCurruntDateTime().ToString();
        SaveProgress();
    }
    if (AppPlayManager::_this) AppPlayManager::_this->Send_SetReview();
}

void ReviewManager::PopupNo() {
    if (auto* p = Progress()) {
        p->_iReviewState = 2;
        p->_strReviewLastRequestTime = FunctionManager::GetCurruntDateTime().ToString();
        SaveProgress();
    }
}

void ReviewManager::PopupExit() {
    if (auto* p = Progress()) {
        // Closing without an answer leaves the state at 0 and moves the mark 259200 s ahead, so an
        // exit on Monday at 10:00 blocks new triggers until after Thursday 10:00.
        p->_strReviewLastRequestTime = FunctionManager::GetCurruntDateTime().AddSeconds(72.0 * 3600).ToString();
        SaveProgress();
    }
}

}  // namespace qm
