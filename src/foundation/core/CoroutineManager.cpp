/*
 * Keeps several MicroCoroutine runners and drives each from a platform routine that calls Run once
 * per pass. Awake publishes the instance and starts runners 1 and 2; StartUpdateCoroutine then
 * distributes new routines between them. AllRemoveUpdateCoroutine asks both to clear, and a check
 * routine waits for that before it stops the stepping, frees the runners and reports back. After
 * that StartCo has to be called again before new update routines are accepted.
 */
#include "foundation/core/CoroutineManager.hpp"

namespace qm {

CoroutineManager::CoroutineManager()
    : updateMicroCoroutine_main(std::make_shared<MicroCoroutine>()),
      fixedUpdateMicroCoroutine(std::make_shared<MicroCoroutine>()),
      endOfFrameMicroCoroutine(std::make_shared<MicroCoroutine>()) {
    // Routines are started and stopped by these strings, so a renamed method needs the same name
    // in StartCo and IERemoveCoroutineCheck.
    RegisterRoutine("RunUpdateMicroCoroutine_main", &CoroutineManager::RunUpdateMicroCoroutine_main);
    RegisterRoutine("RunFixedUpdateMicroCoroutine", &CoroutineManager::RunFixedUpdateMicroCoroutine);
    RegisterRoutine("RunEndOfFrameMicroCoroutine", &CoroutineManager::RunEndOfFrameMicroCoroutine);
    RegisterRoutine("RunUpdateMicroCoroutine", &CoroutineManager::RunUpdateMicroCoroutine);
    RegisterRoutine("RunUpdateMicroCoroutine2", &CoroutineManager::RunUpdateMicroCoroutine2);
    RegisterRoutine("IERemoveCoroutineCheck", &CoroutineManager::IERemoveCoroutineCheck);
}

void CoroutineManager::Awake() {
    _this = this;
    StartCo();
}

void CoroutineManager::OnDestroy() {
    // Clears the shared reference only if it still points here, so a newer instance stays
    // published.
    if (_this == this) _this.reset();
}

void CoroutineManager::StartCo() {
    // Without this guard a second call would replace live runners, lose their routines and start
    // the stepping twice.
    if (updateMicroCoroutine) return;
    updateMicroCoroutine = std::make_shared<MicroCoroutine>();
    updateMicroCoroutine2 = std::make_shared<MicroCoroutine>();
    StartCoroutine("RunUpdateMicroCoroutine");
    StartCoroutine("RunUpdateMicroCoroutine2");
}

void CoroutineManager::StartUpdateCoroutine(platform::Routine routine, platform::GameObject* owner) {
    if (!updateMicroCoroutine) return;
    // The count is read at each registration: with 20 routines in runner 1 the next goes to runner
    // 2, but once runner 1 is down to 19 it is filled again.
    if (updateMicroCoroutine->CoroutineCount() < 20)
        updateMicroCoroutine->AddCoroutine(std::move(routine), owner);
    else
        updateMicroCoroutine2->AddCoroutine(std::move(routine), owner);
}

void CoroutineManager::AllRemoveUpdateCoroutine(std::function<void()> actionFinish,
                                                const std::vector<platform::GameObject*>& objects) {
    // One callback is kept; a second call before the clear has finished replaces the first
    // caller's.
    _actionRemoveCoroutine = std::move(actionFinish);
    if (updateMicroCoroutine) updateMicroCoroutine->AllRemoveCoroutine(objects);
    if (updateMicroCoroutine2) updateMicroCoroutine2->AllRemoveCoroutine(objects);
    StartCoroutine("IERemoveCoroutineCheck");
}

platform::Routine CoroutineManager::Stepper(std::shared_ptr<MicroCoroutine> CoroutineManager::*runner) {
    co_yield nullptr;
    for (;;) {
        // Held for the pass, so a clear-all inside a step cannot free the runner under it.
        std::shared_ptr<MicroCoroutine> r = this->*runner;
        // The member is read anew each pass, and a runner that is still exiting is not stepped.
        if (r && !r->IsExit()) r->Run();
        co_yield nullptr;
    }
}

platform::Routine CoroutineManager::RunUpdateMicroCoroutine() { return Stepper(&CoroutineManager::updateMicroCoroutine); }

platform::Routine CoroutineManager::RunUpdateMicroCoroutine2() {
    return Stepper(&CoroutineManager::updateMicroCoroutine2);
}

void CoroutineManager::StartFixedUpdateCoroutine(platform::Routine routine) {
    fixedUpdateMicroCoroutine->AddCoroutine(std::move(routine));
}

void CoroutineManager::StartEndOfFrameCoroutine(platform::Routine routine) {
    endOfFrameMicroCoroutine->AddCoroutine(std::move(routine));
}

void CoroutineManager::RemoveUpdateCoroutine_main(const platform::GameObject* owner) {
    updateMicroCoroutine_main->RemoveCoroutine(owner);
}

platform::Routine CoroutineManager::RunUpdateMicroCoroutine_main() {
    for (;;) {
        std::shared_ptr<MicroCoroutine> r = updateMicroCoroutine_main;
        // The side runners are made in the constructor, so no null check is needed here, unlike
        // for runners 1 and 2.
        r->Run();
        co_yield nullptr;
    }
}

platform::Routine CoroutineManager::RunFixedUpdateMicroCoroutine() {
    for (;;) {
        // Waits before the first run, so even that one falls in the physics step.
        co_yield platform::WaitForFixedUpdate{};
        std::shared_ptr<MicroCoroutine> r = fixedUpdateMicroCoroutine;
        r->Run();
    }
}

platform::Routine CoroutineManager::RunEndOfFrameMicroCoroutine() {
    for (;;) {
        co_yield platform::WaitForEndOfFrame{};
        std::shared_ptr<MicroCoroutine> r = endOfFrameMicroCoroutine;
        r->Run();
    }
}

platform::Routine CoroutineManager::IERemoveCoroutineCheck() {
    while (updateMicroCoroutine && updateMicroCoroutine->IsExit()) co_yield nullptr;
    while (updateMicroCoroutine2 && updateMicroCoroutine2->IsExit()) co_yield nullptr;
    // With no runners both waits end at once, and the callback below is still called.
    StopCoroutine("RunUpdateMicroCoroutine");
    StopCoroutine("RunUpdateMicroCoroutine2");
    updateMicroCoroutine.reset();
    updateMicroCoroutine2.reset();
    if (_actionRemoveCoroutine) {
        // Runs a copy, so the callback may call AllRemoveUpdateCoroutine and replace the member
        // while it executes. Both runners are already gone, so it may also call StartCo.
        auto action = _actionRemoveCoroutine;
        action();
    }
}

}  // namespace qm
