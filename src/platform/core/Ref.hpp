#pragma once
// Objects and weak handles. Every scene object and component is an Object with a lifeline;
// a Ref<T> reads as empty once its object is destroyed, so references that outlive a frame
// (routines, delayed calls, pools, statics such as a manager's `_this`) never dangle.
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace platform {

namespace detail {
struct Lifeline {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the engine destroyed the object (end of the frame of Destroy).
    bool alive() const { return life_->alive; }
    std::uint64_t instanceId() const { return id_; }
    const std::shared_ptr<detail::Lifeline>& lifeline() const { return life_; }

private:
    friend class World;
    void MarkDead() { life_->alive = false; }


private:
    std::shared_ptr<detail::Lifeline> life_;
    std::uint64_t id_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->lifeline() : nullptr), ptr_(p) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::shared_ptr<detail::Lifeline> life_;
    T* ptr_ = nullptr;
};

// A handle of a derived type, empty when the object is gone or of another type.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace platform
