#pragma once
// The engine's one random generator (xorshift128): the same seed gives the same draws on
// every machine. Game code draws through the current World's generator.
#include <cstdint>

#include "platform/core/Math.hpp"

namespace platform {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }
    void InitState(std::uint32_t seed);

    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included (order of the ends does not matter).
    float Range(float min, float max);
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();

private:
    std::uint32_t x_, y_, z_, w_;
};

// Draws from the current World's generator.
namespace Random {
float value();
int Range(int min, int max);
float Range(float min, float max);
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();
}  // namespace Random

}  // namespace platform
