#include "platform/core/Random.hpp"

#include <cassert>
#include <cmath>

#include "platform/core/World.hpp"

namespace platform {

namespace {

// One step of splitmix64: a full-avalanche mix, so seeds one apart give unrelated words.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::InitState(std::uint32_t seed) {
    // The four words come from a mixing stream over the seed: a plain linear spread of a small
    // seed leaves the first draws of neighbouring seeds alike (and skewed).
    std::uint64_t state = seed;
    const std::uint64_t a = SplitMix64(state), b = SplitMix64(state);
    x_ = static_cast<std::uint32_t>(a);
    y_ = static_cast<std::uint32_t>(a >> 32);
    z_ = static_cast<std::uint32_t>(b);
    w_ = static_cast<std::uint32_t>(b >> 32);
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

float RandomGenerator::value() {
    // 23 random bits over [0, 2^23 - 1] mapped onto [0, 1] inclusive.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    return min + (max - min) * t;
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Uniform by volume: a direction and a radius with a cube-root distribution.
    Vector3 dir = onUnitSphere();
    float r = std::cbrt(value());
    return dir * r;
}

Vector3 RandomGenerator::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * math::kPi);
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(a), s * std::sin(a), z};
}

Vector2 RandomGenerator::insideUnitCircle() {
    float a = Range(0.0f, 2.0f * math::kPi);
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

namespace Random {
namespace {
RandomGenerator& Gen() {
    World* w = World::current();
    assert(w && "Random needs a World");
    return w->random();
}
}  // namespace
float value() { return Gen().value(); }
int Range(int min, int max) { return Gen().Range(min, max); }
float Range(float min, float max) { return Gen().Range(min, max); }
Vector3 insideUnitSphere() { return Gen().insideUnitSphere(); }
Vector2 insideUnitCircle() { return Gen().insideUnitCircle(); }
Vector3 onUnitSphere() { return Gen().onUnitSphere(); }
}  // namespace Random

}  // namespace platform
