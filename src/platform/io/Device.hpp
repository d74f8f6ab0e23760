#pragma once
// Facts about the device: a unique id (kept in the persistent folder, so stable across
// runs on the same folder), the system language, the app version and the platform.
#include <string>

namespace platform {

class World;

class Device {
public:
    explicit Device(World& world);
    const std::string& uniqueDeviceId() const { return id_; }
    const std::string& systemLanguage() const;
    const std::string& appVersion() const;
    const std::string& platform() const;

private:
    World& world_;
    std::string id_;
};

}  // namespace platform
