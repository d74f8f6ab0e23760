#pragma once
// The pool family: a list-based pool of any element, pools of components and scene objects
// that switch their object on when taken and off when made or returned, and pools that make
// their elements from an object template. Taking and returning work at the end of the free
// list (last in, first out); a pool never drops or destroys an element.
//
// Misuse (no factory, a factory that yields nothing, returning an element twice or to the
// wrong pool) is reported as an error and leaves the pool as it was.
//
// Pools of scene objects give an element a new life each time it comes back: a handle to it
// kept from before reads empty (see platform/core/Ref.hpp), so whoever still holds a taken
// element's handle after it was returned holds nothing.
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pool_detail {
template <typename T>
struct IsRef : std::false_type {};
template <typename U>
struct IsRef<platform::Ref<U>> : std::true_type {};

// Whether a made element is nothing (an empty handle or pointer).
template <typename T>
bool IsNothing(const T& e) {
    if constexpr (IsRef<T>::value || std::is_pointer_v<T>)
        return !e;
    else
        return false;
}
// Handles and pointers are found by the object they name, so a pool of thousands takes
// and returns in constant time; other elements are looked up in the lists.
template <typename T>
inline constexpr bool kIndexed = IsRef<T>::value || std::is_pointer_v<T>;
template <typename T>
const void* KeyOf(const T& e) {
    if constexpr (IsRef<T>::value)
        return e.get();  // null for an empty handle or one of an earlier life
    else if constexpr (std::is_pointer_v<T>)
        return e;
    else
        return nullptr;
}

template <typename T>
std::string Describe(const T& e) {
    if constexpr (IsRef<T>::value) {
        if (!e) return "(destroyed)";
        if constexpr (std::is_base_of_v<platform::GameObject, std::remove_cvref_t<decltype(*e)>>)
            return e->name();
        else
            return e->gameObject()->name();
    } else {
        return "item";
    }
}
}  // namespace pool_detail

template <typename T>
class Pool {
public:
    using Factory = std::function<T()>;
    using Action = std::function<void(T&)>;

    // The initial capacity is not used here: a pool starts empty.
    Pool(Factory factory, Action reset, int /*initialCapacity*/) : m_Factory(std::move(factory)), m_Reset(std::move(reset)) {
        if (!m_Factory) platform::LogError("Pool: argument \"factory\" is missing");
    }
    explicit Pool(Factory factory) : Pool(std::move(factory), {}, 0) {}
    Pool(Factory factory, int initialCapacity) : Pool(std::move(factory), {}, initialCapacity) {}
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    T Get() { return Get(m_Reset); }
    // The most recently returned or made free element, after resetOverride; nothing (with an
    // error) when no element can be made.
    virtual T Get(const Action& resetOverride) {
        if (m_Available.empty()) Grow(1);
        if (m_Available.empty()) {
            platform::LogError("Failed to grow pool");
            return T{};
        }
        T item = std::move(m_Available.back());
        m_Available.pop_back();
        SetFree(item, false);
        if (resetOverride) resetOverride(item);
        return item;
    }
    virtual bool Contains(const T& item) const { return IndexOf(item) != kNone; }
    // False (with an error) for an element that is free already or not of this pool.
    virtual bool Return(const T& item) {
        if (!Contains(item) || IsFree(item)) {
            platform::LogError("Trying to return an item to a pool that does not contain it: {}, {}",
                               pool_detail::Describe(item), Describe());
            return false;
        }
        ReturnToPoolInternal(item);
        return true;
    }
    void ReturnAll() { ReturnAll(Action{}); }
    virtual void ReturnAll(const Action& preReturn) {
        // By index, on a copy: returning renews the kept handle, and preReturn may grow the pool.
        for (std::size_t i = 0; i < m_All.size(); ++i) {
            T e = m_All[i];
            if (IsFree(e)) continue;
            if (preReturn) {
                preReturn(e);
                m_All[i] = e;
            }
            ReturnToPoolInternal(e);
        }
    }
    void Grow(int amount) {
        for (int i = 0; i < amount; ++i) AddNewElement();
    }

    std::size_t AvailableCount() const { return m_Available.size(); }
    std::size_t AllCount() const { return m_All.size(); }
    const std::vector<T>& All() const { return m_All; }

protected:
    virtual void ReturnToPoolInternal(T element) {
        SetFree(element, true);
        m_Available.push_back(std::move(element));
    }
    // Makes an element with the factory; nothing when the factory yields nothing.
    virtual T AddNewElement() {
        if (!m_Factory) return T{};
        T e = m_Factory();
        if (pool_detail::IsNothing(e)) return T{};
        e = Adopt(std::move(e));
        if constexpr (pool_detail::kIndexed<T>) {
            m_Index[pool_detail::KeyOf(e)] = m_All.size();
            m_FreeFlags.push_back(true);
        }
        m_All.push_back(e);
        m_Available.push_back(e);
        return e;
    }
    // A newly made element as the pool keeps it.
    virtual T Adopt(T e) { return e; }
    // The element's handle in the list of all elements becomes `fresh`.
    void Rekey(const T& old, T fresh) {
        if constexpr (pool_detail::kIndexed<T>) {
            if (auto it = m_Index.find(pool_detail::KeyOf(fresh)); it != m_Index.end()) {
                m_All[it->second] = std::move(fresh);
                return;
            }
        }
        auto it = std::find(m_All.begin(), m_All.end(), old);
        if (it != m_All.end()) *it = std::move(fresh);
    }
    bool IsFree(const T& item) const {
        if constexpr (pool_detail::kIndexed<T>) {
            const std::size_t i = IndexOf(item);
            return i != kNone && m_FreeFlags[i];
        } else {
            return std::find(m_Available.begin(), m_Available.end(), item) != m_Available.end();
        }
    }
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Where the element is in the list of all elements; kNone when it is not of this pool.
    std::size_t IndexOf(const T& item) const {
        if constexpr (pool_detail::kIndexed<T>) {
            if (const void* key = pool_detail::KeyOf(item)) {
                auto it = m_Index.find(key);
                return it != m_Index.end() && m_All[it->second] == item ? it->second : kNone;
            }
        }
        auto it = std::find(m_All.begin(), m_All.end(), item);
        return it == m_All.end() ? kNone : static_cast<std::size_t>(it - m_All.begin());
    }
    void SetFree(const T& item, bool free) {
        if constexpr (pool_detail::kIndexed<T>) {
            if (const std::size_t i = IndexOf(item); i != kNone) m_FreeFlags[i] = free;
        }
    }
    std::string Describe() const { return "Pool(" + std::to_string(m_All.size()) + " elements)"; }

    Factory m_Factory;
    Action m_Reset;
    std::vector<T> m_Available;
    std::vector<T> m_All;
    std::unordered_map<const void*, std::size_t> m_Index;  // handles and pointers: object -> m_All
    std::vector<bool> m_FreeFlags;                          // parallel to m_All, for the same
};

// Elements whose scene object is on while taken and off while free.
template <typename Handle>
class ActivePool : public Pool<Handle> {
public:
    using Base = Pool<Handle>;
    using typename Base::Action;
    using typename Base::Factory;
    using Base::Base;
    using Base::Get;

    Handle Get(const Action& resetOverride) override {
        Handle e = Base::Get(resetOverride);
        if (platform::GameObject* go = ObjectOf(e)) go->SetActive(true);
        return e;
    }

protected:
    void ReturnToPoolInternal(Handle element) override {
        auto* p = element.get();
        platform::GameObject* go = ObjectOf(element);
        if (!go) {
            Base::ReturnToPoolInternal(std::move(element));
            return;
        }
        go->SetActive(false);
        go->BeginNewLife();
        Handle fresh(p);  // names the new life
        this->Rekey(element, fresh);
        Base::ReturnToPoolInternal(std::move(fresh));
    }
    Handle AddNewElement() override {
        Handle e = Base::AddNewElement();
        if (platform::GameObject* go = ObjectOf(e)) go->SetActive(false);
        return e;
    }
    // Refs made before this (the template's own wiring) follow the element for good; the
    // pool's handle and those made after belong to the life they were made in.
    Handle Adopt(Handle e) override {
        auto* p = e.get();
        if (platform::GameObject* go = ObjectOf(e)) go->AdoptIntoPool();
        return Handle(p);
    }
    static platform::GameObject* ObjectOf(const Handle& e) {
        auto* p = e.get();
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<platform::GameObject, std::remove_pointer_t<decltype(p)>>)
            return p;
        else
            return p->gameObject();
    }
};

template <typename T>
using ComponentPool = ActivePool<platform::Ref<T>>;
using SceneObjectPool = ActivePool<platform::Ref<platform::GameObject>>;

// Makes its elements from the named object template (the component T on the copy's root),
// runs m_Initialize on each new one, and starts with initialCapacity inactive copies.
template <typename T>
class AutoComponentTemplatePool : public ComponentPool<T> {
public:
    using Handle = platform::Ref<T>;
    using Action = typename ComponentPool<T>::Action;

    AutoComponentTemplatePool(std::string templateName, Action initialize = {}, Action reset = {},
                              int initialCapacity = 0)
        : ComponentPool<T>([] { return Handle{}; }, std::move(reset), 0),
          m_Template(std::move(templateName)),
          m_Initialize(std::move(initialize)) {
        this->m_Factory = [this] { return TemplateFactory(); };
        if (initialCapacity > 0) this->Grow(initialCapacity);
    }
    AutoComponentTemplatePool(std::string templateName, int initialCapacity)
        : AutoComponentTemplatePool(std::move(templateName), {}, {}, initialCapacity) {}

    const std::string& templateName() const { return m_Template; }

protected:
    Handle TemplateFactory() {
        platform::World* w = platform::World::current();
        platform::GameObject* go = w ? w->Instantiate(m_Template) : nullptr;
        if (!go) return Handle{};
        T* c = go->GetComponent<T>();
        if (!c) {
            platform::LogError("template \"{}\" has no component of the pooled kind", m_Template);
            w->DestroyImmediate(go);
            return Handle{};
        }
        Handle h(c);
        if (m_Initialize) m_Initialize(h);
        return h;
    }

    std::string m_Template;
    Action m_Initialize;
};

class AutoSceneObjectTemplatePool : public SceneObjectPool {
public:
    using Handle = platform::Ref<platform::GameObject>;

    AutoSceneObjectTemplatePool(std::string templateName, Action initialize = {}, Action reset = {},
                                int initialCapacity = 0)
        : SceneObjectPool([] { return Handle{}; }, std::move(reset), 0),
          m_Template(std::move(templateName)),
          m_Initialize(std::move(initialize)) {
        m_Factory = [this] { return TemplateFactory(); };
        if (initialCapacity > 0) Grow(initialCapacity);
    }

protected:
    Handle TemplateFactory() {
        platform::World* w = platform::World::current();
        platform::GameObject* go = w ? w->Instantiate(m_Template) : nullptr;
        if (!go) return Handle{};
        Handle h(go);
        if (m_Initialize) m_Initialize(h);
        return h;
    }

    std::string m_Template;
    Action m_Initialize;
};

}  // namespace qm
