#pragma once
// The World's 32 named layers (index <-> name) and layer masks built from them. Layer 0 is
// "Default"; content names the others (Define) before the scenes use them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

class Layers {
public:
    static constexpr int kCount = 32;
    explicit Layers(World& world);

    // Names a layer; false (with an error) for an index out of range or a name already used
    // by another index. An empty name clears the slot.
    bool Define(int index, std::string name);
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed or out-of-range index.
    const std::string& LayerToName(int index) const;

private:
    World* world_;
    std::array<std::string, kCount> names_;
};

// A set of layers as a bit mask (bit i = layer i), as the game stores and adds them.
struct LayerMask {
    static constexpr int kEverything = -1;
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (static_cast<std::uint32_t>(value) >> layer) & 1u;
    }

    // The mask of the named layers of the current World, OR-ed; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
};

}  // namespace platform
