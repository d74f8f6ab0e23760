/*
 * Takes the id from the persistent folder, or draws and stores a new one, once at construction;
 * the other facts are read from the World's ApplicationInfo at each call.
 */
#include "platform/io/Device.hpp"

#include <random>

#include <fmt/format.h>

#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"

namespace platform {

namespace {
constexpr std::string_view kFile = "device_id";

// Text that was cut short or has other characters fails here, and the constructor then replaces it
// with a new id.
bool LooksLikeId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

Device::Device(World& world) : world_(world) {
    auto& files = world.Get<PersistentFiles>();
    if (auto text = files.ReadAllText(kFile); text && LooksLikeId(*text)) {
        id_ = *text;
        return;
    }
    // A device id is not a game draw: it comes from the system, not the seeded generator.
    std::random_device rd;
    // Padding each draw to 8 digits makes the four add up to the 32 that LooksLikeId asks for.
    for (int i = 0; i < 4; ++i) id_ += fmt::format("{:08x}", rd());
    // After a failed write the new id still serves this run.
    if (auto status = files.WriteAllText(kFile, id_); !status) LogWarning("device id not stored: {}", status.error);
}

const std::string& Device::systemLanguage() const { return world_.app().systemLanguage; }
const std::string& Device::appVersion() const { return world_.app().version; }
const std::string& Device::platform() const { return world_.app().platform; }

}  // namespace platform
