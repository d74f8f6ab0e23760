#pragma once
// StaticCoroutine: runs engine routines for code without a component of its own, on a host
// object "StaticCoroutine" made on demand and destroyed once its last routine has finished.
#include "platform/core/Component.hpp"

namespace qm {

class StaticCoroutine : public platform::Component {
public:
    static inline platform::Ref<StaticCoroutine> m_instance;
    static inline int _iCoroutineCount = 0;

    static void DoCoroutine(platform::Routine routine);
    // The host: the instance, else the first one in the loaded scenes, else a new object.
    static StaticCoroutine* Instance();
    // Ends the host: count 0, no instance, its object destroyed.
    static void Die();

    void Awake() override;
    void OnApplicationQuit() override;

private:
    static platform::Routine Perform(platform::Routine routine);
};

}  // namespace qm
