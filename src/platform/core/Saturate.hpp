#pragma once
// Arithmetic on numbers that come from files and tables: the result is held at the type's
// limits instead of overflowing (undefined behaviour for signed integers and float-to-int casts).
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// The limits are symmetric (the lowest is -2147483647), so a held value can be negated too.
inline constexpr std::int32_t kSaturatedMax = std::numeric_limits<std::int32_t>::max();

// The nearest 32-bit integer toward zero, held at +-kSaturatedMax (NaN reads 0).
constexpr std::int32_t SaturateInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(kSaturatedMax)) return kSaturatedMax;
    if (v <= -static_cast<double>(kSaturatedMax)) return -kSaturatedMax;
    return static_cast<std::int32_t>(v);
}

constexpr std::int32_t SaturateInt(std::int64_t v) {
    if (v > kSaturatedMax) return kSaturatedMax;
    if (v < -kSaturatedMax) return -kSaturatedMax;
    return static_cast<std::int32_t>(v);
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    // |b| beyond 2^62 cannot come from 32-bit operands; held there so the sum cannot overflow.
    constexpr std::int64_t kBound = std::int64_t{1} << 62;
    if (b > kBound) b = kBound;
    if (b < -kBound) b = -kBound;
    return SaturateInt(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    return SaturateInt(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

}  // namespace platform
