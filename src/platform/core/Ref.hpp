#pragma once
// Objects and weak handles. Every scene object and component is an Object with a lifeline;
// a Ref<T> reads as empty once its object is destroyed, so references that outlive a frame
// (routines, delayed calls, pools, statics such as a manager's `_this`) never dangle.
//
// Pooled lives. A pool that takes an element back begins a new life of the element's
// hierarchy (GameObject::BeginNewLife): it gets new instance ids, and a Ref made during an
// earlier life reads empty from that moment on, through its time in the pool and after it
// is taken again, so a stale target or a stale "hit enemy" never looks valid.
// The element's own wiring survives: Refs made before the pool adopted the element (in its
// template's builder, Awake and OnEnable of its creation), and Refs its own components make
// to its parts during their Start, follow it through all its lives. A Ref a component makes
// to itself or to its own object, even in Start, belongs to the life (that is how it signs
// up with others). Wiring made later (in OnEnable, or lazily) belongs to its life and is
// made again in the next.
//
// Identity. Two Refs are equal when they name the same object in the same life, whether or
// not it is still alive; a Ref equals nullptr when it reads empty.
//
// Empty use. get() and operator bool test a Ref. operator-> and operator* on an empty Ref
// throw EmptyRefError: the engine runs every call it makes into game code (lifecycle calls,
// trigger and UI callbacks, delayed calls, routines) under a guard that logs the error and
// ends that call, so the misuse is a logged error naming the type, never undefined
// behaviour and never a dummy object that hides it.
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace platform {

namespace detail {
struct Lifeline {
    bool alive = true;
    bool pooled = false;     // Refs made from now on belong to the current life
    std::uint32_t life = 0;  // lives begun since the object was made
    const void* element = nullptr;  // the root of the pool element it belongs to
};
inline constexpr std::uint32_t kEveryLife = std::numeric_limits<std::uint32_t>::max();
[[noreturn]] void ThrowEmptyRef(const char* typeName);

// Set by the World only while a pooled component's Start runs: that component, its object
// and its element, so the Refs it makes to its element's parts count as wiring.
struct WiringScope {
    const void* element = nullptr;
    const void* maker = nullptr;
    const void* makerObject = nullptr;
};
inline thread_local WiringScope t_wiring;
inline bool IsWiring(const void* target, const Lifeline& l) {
    return l.element && t_wiring.element == l.element && target != t_wiring.maker && target != t_wiring.makerObject;
}
}  // namespace detail

// What using an empty Ref throws; see the rule above.
class EmptyRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the engine destroyed the object (end of the frame of Destroy).
    bool alive() const { return life_->alive; }
    // New with each pooled life.
    std::uint64_t instanceId() const { return id_; }
    std::uint32_t life() const { return life_->life; }
    const std::shared_ptr<detail::Lifeline>& lifeline() const { return life_; }

private:
    friend class World;
    friend class GameObject;
    void MarkDead() { life_->alive = false; }
    void MarkPooled(const void* element) {
        life_->pooled = true;
        life_->element = element;
    }
    void Renew();  // a new life and a new instance id

private:
    std::shared_ptr<detail::Lifeline> life_;
    std::uint64_t id_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->lifeline() : nullptr), ptr_(p), stamp_(StampOf(p, life_.get())) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_), stamp_(other.stamp_) {}

    // A handle that follows the object through all its pooled lives, for the engine's own
    // queues (destroys, starts) that must not lose an object a pool renewed.
    static Ref EveryLife(T* p) {
        Ref r(p);
        r.stamp_ = detail::kEveryLife;
        return r;
    }

    T* get() const { return life_ && life_->alive && (stamp_ == detail::kEveryLife || stamp_ == life_->life) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowEmptyRef(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
        stamp_ = detail::kEveryLife;
    }

    friend bool operator==(const Ref& a, const Ref& b) {
        if (a.life_ != b.life_) return false;
        return !a.life_ || a.LifeNamed() == b.LifeNamed();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return b ? a.get() == b : a.get() == nullptr; }

private:
    template <typename U>
    friend class Ref;
    template <typename X, typename U>
    friend Ref<X> RefCast(const Ref<U>& r);

    static std::uint32_t StampOf(const T* p, const detail::Lifeline* l) {
        if (!l || !l->pooled || detail::IsWiring(static_cast<const Object*>(p), *l)) return detail::kEveryLife;
        return l->life;
    }
    std::uint32_t LifeNamed() const { return stamp_ == detail::kEveryLife ? life_->life : stamp_; }

    std::shared_ptr<detail::Lifeline> life_;
    T* ptr_ = nullptr;
    std::uint32_t stamp_ = detail::kEveryLife;
};

// A handle of a derived type, empty when the object is gone or of another type; it keeps
// the life the original names.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& r) {
    Ref<T> out;
    if (T* p = dynamic_cast<T*>(r.get())) {
        out.life_ = r.life_;
        out.ptr_ = p;
        out.stamp_ = r.stamp_;
    }
    return out;
}

}  // namespace platform
