/*
 * Runs the intro popup from its music and touch delay to its end. The back key and the finished
 * animation both lead to BtnSkip, which saves that the intro was seen, starts the server request
 * and hides the popup. SetData must be called on showing, since it sets up the delay that unlocks
 * BtnSkip.
 */
#include "online/title/Popup_Intro.hpp"

#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "online/AppPlayManager.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

// Invoke finds the method by this name, so the string must match the one used in SetData.
Popup_Intro::Popup_Intro() { RegisterMethod("EnableTouch", &Popup_Intro::EnableTouch); }

void Popup_Intro::OnEnable() {
    if (auto* back = BackBtnManager::_this.get()) back->SetAction(BackAction::Of(this, &Popup_Intro::BtnSkip));
}

void Popup_Intro::OnDisable() {
    // Builds the same object and method pair as OnEnable, which identifies the action to remove.
    if (auto* back = BackBtnManager::_this.get()) back->DeleteAction(BackAction::Of(this, &Popup_Intro::BtnSkip));
}

void Popup_Intro::OnDestroy() { CancelInvoke(); }

void Popup_Intro::SetData() {
    if (AnimationFunction* anim = _animFunc.get()) {
        platform::Ref<Popup_Intro> self = this;
        anim->SetActionFinish([self] {
            if (self) self->BtnSkip();
        });
    }
    _bTouch = false;
    // Drops a timer still pending from an earlier SetData, which would otherwise unlock touches
    // before the new 2 s are over.
    CancelInvoke("EnableTouch");
    Invoke("EnableTouch", kTouchDelay);
    if (auto* audio = AudioManager::_this.get())
        audio->PlayBGM(std::string(ToString(SoundNameBGM::bgm_intro)), MusicTransition::Swift, 1, 1.0f, 1, 0, false);
}

void Popup_Intro::EnableTouch() { _bTouch = true; }

void Popup_Intro::BtnSkip() {
    // The active check makes the skip happen once: after a tap has hidden the popup, a late
    // animation end returns here.
    if (!_bTouch || !gameObject()->activeSelf()) return;
    if (auto* store = ServerDataManager::_this.get()) {
        // Saved before the request goes out, so the seen mark does not depend on the server's
        // reply.
        store->GetAppData()._bIntroCheck = true;
        store->SaveLocalData(SaveDataType::LOCAL_APPDATA);
    }
    if (auto* client = AppPlayManager::_this.get()) client->Send_Issue();
    gameObject()->SetActive(false);
    if (auto* analytics = AnalyticsManager::_this.get()) analytics->LogEvent("intro_skip");
    world().trace().Add(world().time().frameCount, "title: intro skipped");
}

}  // namespace qm
