#pragma once
// CoroutineManager: the game's own routine scheduler. Routines registered with
// StartUpdateCoroutine advance exactly one step per frame whatever they yield (their waits
// count elapsed time themselves); the first step comes at the runner's next pass, never
// inside the call. Runner 1 takes up to 20 routines, runner 2 the rest. Leaving a battle
// clears both; until StartCo makes them anew, registrations are dropped.
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/MicroCoroutine.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class CoroutineManager : public platform::Component {
public:
    static inline platform::Ref<CoroutineManager> _this;

    std::shared_ptr<MicroCoroutine> updateMicroCoroutine;
    std::shared_ptr<MicroCoroutine> updateMicroCoroutine2;
    std::function<void()> _actionRemoveCoroutine;
    // Side runners made with the component: their stepping routines exist but nothing starts
    // them, so what is added to them waits until a caller starts the routine by name.
    std::shared_ptr<MicroCoroutine> updateMicroCoroutine_main;
    std::shared_ptr<MicroCoroutine> fixedUpdateMicroCoroutine;
    std::shared_ptr<MicroCoroutine> endOfFrameMicroCoroutine;

    CoroutineManager();
    // Created before the components of its scene that register routines when they are created.
    int ExecutionOrder() const override { return -1100; }
    void Awake() override;
    void OnDestroy() override;

    // Makes runners 1 and 2 and starts their stepping routines; nothing when they exist.
    void StartCo();
    // Registers a routine, owned by `owner` when given (dropped once the owner is inactive
    // after a step). Dropped silently while the runners are cleared.
    void StartUpdateCoroutine(platform::Routine routine, platform::GameObject* owner = nullptr);
    // Clears both runners, then stops their stepping and calls actionFinish.
    void AllRemoveUpdateCoroutine(std::function<void()> actionFinish,
                                  const std::vector<platform::GameObject*>& objects = {});
    // Kept for callers; does nothing.
    void RemoveUpdateCoroutine(platform::GameObject* /*owner*/) {}
    // Side runners: an ownerless routine for the physics-step runner or the end-of-frame runner;
    // removal of an owner's routines from the main side runner; a clear that does nothing.
    void StartFixedUpdateCoroutine(platform::Routine routine);
    void StartEndOfFrameCoroutine(platform::Routine routine);
    void RemoveUpdateCoroutine_main(const platform::GameObject* owner);
    void AllRemoveUpdateCoroutine_main() {}

    platform::Routine RunUpdateMicroCoroutine();
    platform::Routine RunUpdateMicroCoroutine2();
    platform::Routine IERemoveCoroutineCheck();
    platform::Routine RunUpdateMicroCoroutine_main();
    platform::Routine RunFixedUpdateMicroCoroutine();
    platform::Routine RunEndOfFrameMicroCoroutine();

private:
    platform::Routine Stepper(std::shared_ptr<MicroCoroutine> CoroutineManager::*runner);
};

}  // namespace qm
