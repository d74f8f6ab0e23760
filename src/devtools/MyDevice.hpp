#pragma once
// Bridges of other platforms that this one does without: they answer with neutral values and
// have no effect. Nothing in the game calls them.
#include <string>

#include "platform/core/Component.hpp"

namespace qm {

class MyDevice : public platform::Component {
public:
    // The other platform's device id; none here.
    std::string OnGetUUID() const { return {}; }
    void OnUnsetLocalPushAll() {}
};

class KeyChain : public platform::Component {
public:
    platform::Ref<MyDevice> _scrMyDevice;
};

class AppsFlyerManger : public platform::Component {
public:
    // The one instance, on a scene object "MyAppsFlyerManager" made on first use.
    static AppsFlyerManger* Instance();
};

}  // namespace qm
