#pragma once
// Injected clocks. The monotonic clock counts 100 ns ticks and never goes back; the wall
// clock is the device's date and time, which the player may change at will.
#include <cstdint>

namespace platform {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t Ticks() const = 0;
};

// Ticks since the Unix epoch, in UTC.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t UnixTicks() const = 0;
};

// A clock a test or the frame loop drives by hand.
class ManualClock final : public MonotonicClock, public WallClock {
public:
    explicit ManualClock(std::int64_t start = 0) : ticks_(start) {}
    std::int64_t Ticks() const override { return ticks_; }
    std::int64_t UnixTicks() const override { return ticks_; }
    void Set(std::int64_t ticks) { ticks_ = ticks; }
    void Advance(std::int64_t ticks) { ticks_ += ticks; }
    void AdvanceSeconds(double s) { ticks_ += static_cast<std::int64_t>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5)); }

private:
    std::int64_t ticks_;
};

// The machine's clocks, for a player that runs in real time.
class SystemMonotonicClock final : public MonotonicClock {
public:
    std::int64_t Ticks() const override;
};
class SystemWallClock final : public WallClock {
public:
    std::int64_t UnixTicks() const override;
};

}  // namespace platform
