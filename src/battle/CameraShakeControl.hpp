#pragma once
// Switches a particle effect's camera shake by the device's camera-shake setting.
#include "platform/core/Component.hpp"
#include "platform/render/CameraShake.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

class CameraShakeControl : public platform::Component {
  public:
    platform::Ref<platform::CameraShake> _cfxr_effect;

    void Start() override {
        ServerDataManager* store = ServerDataManager::_this.get();
        const bool on = store && store->_saveLocalData_Settings &&
                        store->_saveLocalData_Settings->_iOption_CameraShake == 1;
        if (auto* shake = _cfxr_effect.get()) shake->SetEnabled(on);
    }
};

}  // namespace qm
