/*
 * Holds the table of layer names and turns names into bit masks. Define is the one writer after
 * construction and refuses duplicates, so a name found by NameToLayer belongs to a single index.
 * The static LayerMask functions work on the table of the current World, so one must exist when
 * they are called.
 */
#include "platform/physics/Layers.hpp"

#include <cassert>

#include <fmt/format.h>

#include "platform/core/World.hpp"

namespace platform {

Layers::Layers(World& world) : world_(&world) { names_[0] = "Default"; }

bool Layers::Define(int index, std::string name) {
    if (index < 0 || index >= kCount) {
        world_->Log(LogLevel::Error, fmt::format("layer index {} is outside 0..{}", index, kCount - 1));
        return false;
    }
    // Any number of slots may be unnamed, so an empty name skips the duplicate check. Giving a
    // layer its own name again is accepted.
    if (!name.empty()) {
        int existing = NameToLayer(name);
        if (existing >= 0 && existing != index) {
            world_->Log(LogLevel::Error, fmt::format("layer name \"{}\" is already layer {}", name, existing));
            return false;
        }
    }
    names_[static_cast<size_t>(index)] = std::move(name);
    return true;
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold "", so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int index) const {
    // Static, so the returned reference stays valid.
    static const std::string kNone;
    if (index < 0 || index >= kCount) return kNone;
    return names_[static_cast<size_t>(index)];
}

namespace {
Layers& Current() {
    World* w = World::current();
    assert(w && "layer masks need a World");
    return w->Get<Layers>();
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    Layers& layers = Current();
    for (std::string_view n : names)
        if (int i = layers.NameToLayer(n); i >= 0) mask |= 1u << i;
    // Layers 0 and 3 give 1 | 8 = 9. Layer 31 sets the top bit, which makes the int negative.
    return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    std::uint32_t mask = 0;
    Layers& layers = Current();
    for (const std::string& n : names)
        if (int i = layers.NameToLayer(n); i >= 0) mask |= 1u << i;
    return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view name) { return Current().NameToLayer(name); }
std::string LayerMask::LayerToName(int layer) { return Current().LayerToName(layer); }

}  // namespace platform
