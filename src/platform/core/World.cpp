/*
 * Runs a game world: it owns the objects, components, modules and systems, and Step drives one
 * frame through them in a fixed order. New components get slots in the behaviour lists, wake
 * through Activate at once or when the outermost build ends, and are started by RunStarts, whose
 * WakeBehaviour call sets the bits the frame loops read. Destroys asked for during a frame are
 * queued and carried out near its end by FlushDestroys, after which CompactBehaviours closes the
 * gaps. Slots left by removed components stay null until then, so a running loop keeps its
 * indices.
 */
#include "platform/core/World.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>

#include "platform/core/Component.hpp"
#include "platform/core/RoutineRunner.hpp"
#include "platform/core/SceneManager.hpp"

namespace platform {

// [SECTION] current world, trace

namespace {
World* g_current = nullptr;

const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::FrameStart: return "FrameStart";
        case Phase::FixedStep: return "FixedStep";
        case Phase::NoFixedStep: return "NoFixedStep";
        case Phase::AfterUpdate: return "AfterUpdate";
        case Phase::Animate: return "Animate";
        case Phase::AfterLateUpdate: return "AfterLateUpdate";
        case Phase::FrameEnd: return "FrameEnd";
    }
    // Reached only by a value outside the named phases, so a log line still has something to
    // print.
    return "?";
}
}  // namespace

World* World::current() { return g_current; }

// Each byte is mixed into a running 64-bit hash that wraps on overflow, so the result depends on
// the order of lines as well as their content. The unsigned char keeps bytes above 127 from being
// sign-extended in the xor.
void Trace::Add(std::int64_t frame, std::string line) {
    std::string full = fmt::format("[{}] {}", frame, line);
    for (unsigned char ch : full) {
        hash_ ^= ch;
        hash_ *= 1099511628211ull;
    }
    // The line end is hashed although it is not stored in the line, so where one line stops and
    // the next begins also counts.
    hash_ ^= '\n';
    hash_ *= 1099511628211ull;
    if (echo_) echo_(full);
    // Moving the text comes last because both the hash and the echo read it.
    lines_.push_back(std::move(full));
}

// [SECTION] construction and teardown

World::World(WorldOptions options) : app_(std::move(options.app)), random_(options.seed) {
    // steppedClock_ is set only for a clock made here, and Step then advances it by dt. A clock
    // passed in by the host leaves it unset, and Step merely reads that one.
    if (!options.monotonic) {
        auto stepped = std::make_shared<ManualClock>(0);
        steppedClock_ = stepped.get();
        options.monotonic = std::move(stepped);
    }
    // A fixed device date unless the host passes one (a SystemWallClock for the real date).
    if (!options.wall) options.wall = std::make_shared<ManualClock>(0);
    monotonic_ = std::move(options.monotonic);
    wall_ = std::move(options.wall);
    startTicks_ = monotonic_->Ticks();
    scenes_ = std::make_unique<SceneManager>(*this);
    routines_ = std::make_unique<RoutineRunner>(*this);
    invokes_ = std::make_unique<InvokeQueue>(*this);
    // Worlds nest: the one that was current is remembered and comes back when this one is
    // destroyed.
    previous_ = g_current;
    g_current = this;
}

// The order matters: objects go first, while routines, invokes and modules still exist for their
// OnDestroy calls. The system lists hold raw pointers, so they are emptied before the modules are
// released, newest module first.
World::~World() {
    tearingDown_ = true;
    scenes_->UnloadAll();
    FlushDestroys();
    // Whatever OnDestroy calls created meanwhile goes too.
    while (!objects_.empty()) {
        // Destroying from the root takes the whole tree in one go. FlushDestroys then drops the
        // dead objects from objects_, without which this loop would find the same front object
        // again.
        GameObject* root = objects_.front()->transform()->root()->gameObject();
        DestroyNow(root);
        FlushDestroys();
    }
    routines_->Clear();
    invokes_->Clear();
    systems_.clear();
    systemPhases_.clear();
    joiningSystems_.clear();
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
        auto entry = modules_.find(*it);
        if (entry == modules_.end()) continue;
        // Gone for anything the module's teardown asks, as the map entry is.
        moduleSlots_[entry->second.slot] = nullptr;
        // The owner is moved out and the entry erased before the module is released, so a lookup
        // made from its destructor does not find a half-destroyed module, and the map is not in
        // the middle of an erase.
        std::shared_ptr<void> owner = std::move(entry->second.owner);
        modules_.erase(entry);
        owner.reset();
    }
    // The runner itself outlives the modules, which may still reach it while they are torn down.
    routines_.reset();
    // Only the current world hands the place back; if another world became current since, that one
    // stays.
    if (g_current == this) g_current = previous_;
}

// The counter is shared by every world in the process and never reuses a number, so a slot means
// the same module type in each. A single world may therefore see gaps, which AddModule fills with
// null.
std::size_t World::NextModuleSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::AddModule(std::type_index type, std::size_t slot, std::shared_ptr<void> owner, void* ptr,
                      WorldSystem* sys) {
    modules_.emplace(type, ModuleEntry{std::move(owner), ptr, slot});
    if (moduleSlots_.size() <= slot) moduleSlots_.resize(slot + 1, nullptr);
    moduleSlots_[slot] = ptr;
    moduleOrder_.push_back(type);
    if (!sys) return;
    // RunPhase holds raw pointers into the system lists, and inserting now could move them. The
    // system waits until the outermost phase ends and first hears the phase after it.
    if (phaseDepth_ > 0)
        joiningSystems_.push_back(sys);
    else
        InsertSystem(sys);
}

void World::InsertSystem(WorldSystem* sys) {
    // upper_bound places a newcomer after systems of equal order, so ties run in the order they
    // joined: adding a 2 to orders 1, 2, 2, 3 puts it at index 3.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), sys->order(),
                               [](SystemOrder o, const WorldSystem* s) { return o < s->order(); });
    // Both lists must stay index for index alike. The mask is inserted first because inserting
    // into systems_ would invalidate the iterator the index comes from. phases() is asked just
    // this once, so a later change in its answer goes unnoticed.
    systemPhases_.insert(systemPhases_.begin() + (at - systems_.begin()), sys->phases());
    systems_.insert(at, sys);
}

void World::RunPhase(Phase p) {
    ++phaseDepth_;
    const std::uint32_t bit = PhaseBit(p);
    // Systems made during a phase wait in joiningSystems_, so the list holds still here.
    WorldSystem* const* systems = systems_.data();
    const std::uint32_t* phases = systemPhases_.data();
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!(phases[i] & bit)) continue;
        // A system's callbacks into game code (replies, services) may throw: logged, and the
        // frame goes on.
        try {
            systems[i]->OnPhase(p);
        } catch (const std::exception& e) {
            Log(LogLevel::Error, fmt::format("a system threw in its {} phase: {}", PhaseName(p), e.what()));
        } catch (...) {
            Log(LogLevel::Error, fmt::format("a system threw in its {} phase", PhaseName(p)));
        }
    }
    --phaseDepth_;
    // A phase can run inside another, so only the outermost one lets the waiting systems in.
    if (phaseDepth_ == 0 && !joiningSystems_.empty()) {
        for (WorldSystem* sys : joiningSystems_) InsertSystem(sys);
        joiningSystems_.clear();
    }
}

void World::ReportException(const Component* c, std::string_view what, std::string_view message) {
    Log(LogLevel::Error, fmt::format("{} of \"{}\" threw: {}", what, c && c->gameObject() ? c->name() : "?", message));
}

// [SECTION] objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    // Whoever creates, destroys or reparents an object must set this, or rootObjects keeps
    // returning the old list.
    rootsStale_ = true;
    if (parent) {
        go->scene_ = parent->gameObject()->scene();
        // The links are written directly instead of through SetParent. That is enough because a
        // new transform starts with its whole cached pose stale, so there is nothing to mark, and
        // its local pose is taken relative to the parent.
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
        // A child made under a pooled object joins the same pool element as its parent.
        if (const auto& l = parent->gameObject()->lifeline(); l->pooled) go->MarkPooled(l->element);
    } else {
        // A root goes to the innermost build target if there is one, otherwise to the active
        // scene. With neither, a scene is loaded on the spot so the object has one.
        go->scene_ = !buildTargets_.empty() ? buildTargets_.back() : scenes_->GetActiveScene();
        if (!go->scene_) go->scene_ = scenes_->LoadSceneImmediate("", LoadSceneMode::Additive);
    }
    return go;
}

void World::DontDestroyOnLoad(GameObject* go) {
    // The whole tree moves, even when a child is passed, so one hierarchy does not end up split
    // over two scenes.
    GameObject* root = go->transform()->root()->gameObject();
    root->SetSceneRecursive(scenes_->dontDestroyOnLoadScene());
}

namespace {
void WalkDepthFirst(GameObject* go, const std::function<void(GameObject*)>& fn) {
    fn(go);
    for (Transform* c : go->transform()->children()) WalkDepthFirst(c->gameObject(), fn);
}
}  // namespace

void World::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    for (Scene* s : scenes_->AllScenes())
        for (GameObject* root : s->GetRootGameObjects()) WalkDepthFirst(root, fn);
}

const std::vector<GameObject*>& World::rootObjects() const {
    if (rootsStale_) {
        roots_.clear();
        // Destroyed objects can still sit in objects_ until CompactObjects runs, hence the alive
        // check. It also keeps roots_ free of pointers that the sweep is about to free.
        for (const auto& o : objects_)
            if (o->alive() && !o->transform()->parent()) roots_.push_back(o.get());
        rootsStale_ = false;
    }
    return roots_;
}

GameObject* World::Find(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    // A path with nothing after its slash counts as a plain name: "a/" searches like "a", through
    // every depth and not just the roots.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    GameObject* found = nullptr;
    if (rest.empty()) {
        ForEachObject([&](GameObject* go) {
            // The walk cannot be stopped early, so the first match is kept and later ones are
            // ignored.
            if (!found && go->activeInHierarchy() && go->name() == first) found = go;
        });
        return found;
    }
    // The first root of that name, scene by scene in load order (the kept-across-loads scene
    // last), that holds the rest of the path: one pass over the roots, kept from call to call
    // while no object comes, goes or changes parent (the unattended player looks for its
    // buttons every few frames).
    const int scenes = scenes_->sceneCount();
    auto rank = [&](const Scene* scene) {
        for (int i = 0; i < scenes; ++i)
            if (scenes_->GetSceneAt(i) == scene) return i;
        return scene == scenes_->dontDestroyOnLoadScene() ? scenes : -1;
    };
    // Starts one above the rank of the kept-across-loads scene, so a root there can still be
    // chosen. With 2 scenes the ranks are 0, 1 and 2, and the start is 3.
    int foundRank = scenes + 1;
    for (GameObject* o : rootObjects()) {
        if (o->name() != first || !o->alive() || o->transform()->parent()) continue;
        const int r = rank(o->scene());
        // Equal ranks are refused too, so within one scene the earliest created root that holds
        // the path wins.
        if (r < 0 || r >= foundRank) continue;
        if (Transform* t = o->transform()->Find(rest); t && t->gameObject()->activeInHierarchy()) {
            found = t->gameObject();
            foundRank = r;
        }
    }
    return found;
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyQueued_) return;
    // The whole subtree is marked at once, so a later Destroy of a descendant returns early, but
    // only the top object is queued because DestroyNow gathers the rest.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->destroyQueued_ = true;
        for (Transform* c : g->transform()->children()) mark(c->gameObject());
    };
    mark(go);
    destroyQueue_.push_back(Ref<GameObject>::EveryLife(go));
}

void World::Destroy(Component* c) {
    if (!c || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    componentDestroyQueue_.push_back(Ref<Component>::EveryLife(c));
}

void World::DestroyImmediate(GameObject* go) {
    if (!go || !go->alive()) return;
    // Inside another destruction the object waits for the end of it: the outer one still
    // walks its own objects.
    if (destroyDepth_ > 0)
        Destroy(go);
    else {
        DestroyNow(go);
        CompactObjects();
    }
}

void World::FlushDestroys() {
    // OnDisable and OnDestroy calls may queue more, so rounds repeat until both queues stay empty.
    // Each round takes its lists out first, so new entries never land in a vector being walked.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : comps)
            if (Component* p = c.get()) DestroyComponentNow(p);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& g : objs)
            if (GameObject* p = g.get()) DestroyNow(p);
    }
    CompactObjects();
}

// Works in passes over the subtree: everything is disabled first, then the OnDestroy calls run,
// and only then are the objects detached and marked dead. An OnDestroy can thus still reach its
// relatives. The memory stays until CompactObjects.
void World::DestroyNow(GameObject* go) {
    // Counts nested destructions and counts back down on every way out, exceptions included. While
    // it is above zero, DestroyImmediate queues its object and CompactObjects frees nothing.
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        ~Depth() { --d; }
    } depth(destroyDepth_);
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* c : g->transform()->children()) collect(c->gameObject());
    };
    collect(go);
    std::vector<Ref<GameObject>> refs;
    refs.reserve(subtree.size());
    for (GameObject* g : subtree) refs.push_back(Ref<GameObject>::EveryLife(g));
    // Handles are used from here on because a callback may end the life of an object further down
    // the list.
    for (auto& r : refs)
        if (GameObject* g = r.get()) {
            g->destroyQueued_ = true;
            for (auto& c : g->components_)
                if (c->alive()) Deactivate(c.get());
        }
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (!c->alive()) continue;
                invokes_->Forget(c);
                routines_->StopAll(c);
                // A component that never had its Awake gets no OnDestroy either.
                if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
    // Children created by OnDestroy calls are gathered again so nothing is left dangling.
    subtree.clear();
    collect(go);
    if (Transform* p = go->transform()->parent()) p->DetachChild(go->transform());
    go->transform_.parent_ = nullptr;
    // The link was cut without SetParent, so the cached world pose must be marked stale by hand.
    go->transform_.Changed();
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) RemoveBehaviour(c.get());
        g->MarkDead();
    }
    objectsDirty_ = true;  // swept once the destroys of this frame are done
    rootsStale_ = true;
}

void World::CompactObjects() {
    if (!objectsDirty_ || destroyDepth_ > 0) return;
    objectsDirty_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
}

void World::DestroyComponentNow(Component* c) {
    Deactivate(c);
    invokes_->Forget(c);
    routines_->StopAll(c);
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    // Must come before the erase below, which frees the component: the behaviour lists still point
    // to it until their slots are nulled.
    RemoveBehaviour(c);
    auto& list = c->gameObject_->components_;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

// [SECTION] lifecycle

void World::BeginBuild() { ++buildDepth_; }

// Only the end of the outermost build wakes components. The list is taken out first, so a build
// begun inside an Awake fills and wakes a list of its own.
void World::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    // By ExecutionOrder, ties in creation order: each order asked once and the pairs sorted,
    // not the handles (a scene build brings thousands).
    std::vector<std::pair<int, std::uint32_t>> order;
    order.reserve(pending.size());
    // Pairing the order with the index makes ties fall back to creation: orders 0, -5, 0 become
    // (0,0), (-5,1), (0,2) and run as 1, 0, 2. An empty handle sorts as 0 and is skipped below.
    for (size_t i = 0; i < pending.size(); ++i)
        order.emplace_back(pending[i] ? pending[i]->ExecutionOrder() : 0, static_cast<std::uint32_t>(i));
    if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
    // Each one is checked again on its turn, since an earlier Awake may have destroyed it or
    // deactivated its object.
    for (const auto& [executionOrder, i] : order)
        if (Component* c = pending[i].get(); c && c->gameObject()->activeInHierarchy()) Activate(c);
}

void World::OnComponentAdded(Component* c) {
    c->updateSlot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(c);
    // One bit per slot, 64 to a word: the 65th behaviour finds 64 < 65 and adds a second word.
    if (awake_.size() * 64 < behaviours_.size()) awake_.push_back(0);
    for (int p = 0; p < kPassCount; ++p) {
        if (!(c->passes_ & (1u << p))) continue;
        PassList& list = passLists_[p];
        c->passSlot_[p] = static_cast<int>(list.items.size());
        list.items.push_back(c);
        if (list.on.size() * 64 < list.items.size()) list.on.push_back(0);
    }
    if (building())
        pendingAwake_.push_back(Ref<Component>::EveryLife(c));
    else if (c->gameObject()->activeInHierarchy())
        Activate(c);
}

void World::Activate(Component* c) {
    if (building() && !c->awoken_) return;  // runs when the build ends
    if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
        // Awake may have destroyed the component or deactivated its object, and then OnEnable must
        // not follow.
        if (!c->alive() || !c->gameObject()->activeInHierarchy()) return;
    }
    if (c->enabled_ && !c->enableCalled_) {
        // Set before the call, so a nested Activate from inside OnEnable does not call it twice.
        // Deactivate clears it, which pairs each OnDisable with an earlier OnEnable.
        c->enableCalled_ = true;
        SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.push_back(Ref<Component>::EveryLife(c));
        }
    }
}

void World::Deactivate(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    routines_->StopAll(c);
}

void World::RunStarts() {
    // A Start may enable or create further components; the loop goes on until none wait, so those
    // start in the same pass.
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : pending) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the check below, so a component found disabled now can be queued
            // again by its next Activate.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            WakeBehaviour(c);
            // The wiring scope names the element, component and object only while this Start runs.
            // The outer value is put back afterwards because a Start can be reached from within
            // another scope.
            const detail::WiringScope outer = detail::t_wiring;
            const void* element = c->lifeline()->element;
            detail::t_wiring = element ? detail::WiringScope{element, static_cast<const Object*>(c),
                                                             static_cast<const Object*>(c->gameObject())}
                                       : detail::WiringScope{};
            SafeCall(c, "Start", [c] { c->Start(); });
            detail::t_wiring = outer;
        }
    }
}

// Call this whenever one of the four conditions changes. Pass bits are set and cleared here and
// must be exact, whereas awake_ is only ever set here and ForEachBehaviour clears it when it finds
// the behaviour asleep. Slot 70 is bit 6 of word 1.
void World::WakeBehaviour(const Component* c) {
    if (c->updateSlot_ < 0) return;
    const bool on = c->started_ && c->enabled_ && c->alive() && c->gameObject_->activeInHierarchy();
    for (int p = 0; p < kPassCount; ++p) {
        if (c->passSlot_[p] < 0) continue;
        const auto slot = static_cast<size_t>(c->passSlot_[p]);
        std::uint64_t& word = passLists_[p].on[slot / 64];
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        word = on ? word | bit : word & ~bit;
    }
    if (!on) return;
    const auto slot = static_cast<size_t>(c->updateSlot_);
    awake_[slot / 64] |= std::uint64_t{1} << (slot % 64);
}

void World::RemoveBehaviour(Component* c) {
    if (c->updateSlot_ >= 0) {
        behaviours_[static_cast<size_t>(c->updateSlot_)] = nullptr;
        behavioursDirty_ = true;
    }
    for (int p = 0; p < kPassCount; ++p) {
        if (c->passSlot_[p] < 0) continue;
        const auto slot = static_cast<size_t>(c->passSlot_[p]);
        PassList& list = passLists_[p];
        // The slot is nulled and not erased, so indices hold for a loop in progress. Its bit must
        // go as well, because ForEachInPass calls f without a null check.
        list.items[slot] = nullptr;
        list.on[slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
        c->passSlot_[p] = -1;
    }
    c->MarkDead();
}

// Calls f on every behaviour of the pass that existed when the loop began and is started,
// active and enabled when the loop reaches it, in creation order, as ForEachBehaviour does.
// The bits are exact, so nothing but the bits is read to skip a behaviour.
template <typename F>
void World::ForEachInPass(Pass pass, F&& f) {
    PassList& list = passLists_[pass];
    const size_t n = list.items.size();
    for (size_t word = 0; word * 64 < n; ++word) {
        std::uint64_t ahead = ~std::uint64_t{0};
        while (true) {
            // Read afresh for each call, so a behaviour switched off by an earlier one is skipped
            // and one switched on further ahead is still reached.
            const std::uint64_t bits = list.on[word] & ahead;
            if (!bits) break;
            const int bit = std::countr_zero(bits);
            const size_t i = word * 64 + static_cast<size_t>(bit);
            // Slots at or past n were added during the loop. With n at 70, a new one in slot 70
            // shares word 1 with older ones, so the word limit alone would let it in.
            if (i >= n) break;
            // Keeps only the bits above this one: after bit 5, bits 6 to 63 remain. Bit 63 is a
            // case of its own because shifting a 64-bit value by 64 is undefined.
            ahead = bit == 63 ? 0 : ~std::uint64_t{0} << (bit + 1);
            f(list.items[i]);
        }
    }
}

// Calls f on every started, active and enabled behaviour that existed when the loop began, in
// creation order, each judged when the loop reaches it: a call may wake, put to sleep or
// remove behaviours further on, or add new ones (they wait for the next loop).
template <typename F>
void World::ForEachBehaviour(F&& f) {
    const size_t n = behaviours_.size();
    for (size_t word = 0; word * 64 < n; ++word) {
        std::uint64_t ahead = ~std::uint64_t{0};  // the bits of this word not yet visited
        while (true) {
            const std::uint64_t bits = awake_[word] & ahead;
            if (!bits) break;
            const int bit = std::countr_zero(bits);
            const size_t i = word * 64 + static_cast<size_t>(bit);
            if (i >= n) break;
            ahead = bit == 63 ? 0 : ~std::uint64_t{0} << (bit + 1);
            // A dead behaviour's slot is null (its destroy clears the slot as it marks it dead).
            Component* c = behaviours_[i];
            if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy())
                f(c);
            else
                awake_[word] &= ~(std::uint64_t{1} << bit);  // asleep until woken again
        }
    }
}

// Moves the survivors down in creation order, so A, null, B becomes A, B and B goes from slot 2 to
// 1. It renumbers slots, so it must not run inside a behaviour loop.
void World::CompactBehaviours() {
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (Component* c = behaviours_[i]) {
            c->updateSlot_ = static_cast<int>(out);
            behaviours_[out++] = c;
        }
    }
    behaviours_.resize(out);
    // Rounded up to whole words: 64 behaviours need one, 65 need two. All bits start clear and are
    // rebuilt at the end, once every slot number is final.
    awake_.assign((out + 63) / 64, 0);
    for (int p = 0; p < kPassCount; ++p) {
        PassList& list = passLists_[p];
        size_t kept = 0;
        for (size_t i = 0; i < list.items.size(); ++i)
            if (Component* c = list.items[i]) {
                c->passSlot_[p] = static_cast<int>(kept);
                list.items[kept++] = c;
            }
        list.items.resize(kept);
        list.on.assign((kept + 63) / 64, 0);
    }
    for (Component* c : behaviours_) WakeBehaviour(c);
}

// [SECTION] templates

void World::RegisterTemplate(std::string name, TemplateBuilder builder) { templates_[std::move(name)] = std::move(builder); }

bool World::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

std::vector<std::string> World::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : templates_) names.push_back(name);
    return names;
}

GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        LogError("no object template \"{}\"", templateName);
        return nullptr;
    }
    BuildScope scope(*this);
    return it->second(*this, parent);
}

GameObject* World::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        LogError("no object template \"{}\"", templateName);
        return nullptr;
    }
    BuildScope scope(*this);
    GameObject* go = it->second(*this, parent);
    // The pose is set while the build scope is still open, so an Awake held back by the build
    // already sees the final position.
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

// [SECTION] frame

void World::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        LogError("World::SetTimeScale: refused a time scale of {}; it stays {}", scale, time_.timeScale);
        return;
    }
    // A negative scale becomes 0, which freezes scaled time while unscaled time goes on.
    time_.timeScale = scale < 0 ? 0 : scale;
}

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    // Only started, active and enabled behaviours hear this, and quit_ is set first so a Quit from
    // one of them returns at once.
    ForEachBehaviour([this](Component* c) { SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
}

void World::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachBehaviour([&](Component* c) { SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

void World::Step(float dt) {
    if (!std::isfinite(dt) || dt > kMaxStepSeconds) {
        // Stepping it would throw the clocks and every timer far off; the host must fix it.
        LogError("World::Step: refused a frame of {} s (a frame takes a finite time of at most {} s)", dt,
                 kMaxStepSeconds);
        return;
    }
    if (dt < 0) dt = 0;
    TimeState& t = time_;
    ++t.frameCount;
    if (steppedClock_) steppedClock_->AdvanceSeconds(dt);
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a dt of 0.5 gives
    // 0.2, while unscaledTime still gains 0.5.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.realtimeSinceStartup = static_cast<double>(monotonic_->Ticks() - startTicks_) / kTicksPerSecond;

    scenes_->Process();
    RunPhase(Phase::FrameStart);

    RunStarts();
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    // Takes fixed steps out of the saved-up time: 0.05 at a step of 0.02 gives two steps and
    // leaves 0.01 for the next frame. The small margin keeps rounding from putting off a step that
    // is due. A fixedDeltaTime of 0 or less turns fixed steps off.
    while (t.fixedDeltaTime > 0 && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
        if (steps == t.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        ++steps;
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        // Code run in a fixed step reads the fixed length as deltaTime; the frame's own value
        // returns after each step.
        t.deltaTime = t.fixedDeltaTime;
        ForEachInPass(kFixedUpdate, [this](Component* c) { SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
        RunPhase(Phase::FixedStep);
        routines_->Run(RoutineRunner::Pass::FixedStep);
        t.inFixedTimeStep = false;
        t.deltaTime = frameDelta;
    }
    // A frame without a fixed step still gets one trigger delivery point here, before Update.
    if (steps == 0) RunPhase(Phase::NoFixedStep);

    // Run again because the fixed steps may have created or enabled components, which should be
    // started before Update.
    RunStarts();
    ForEachInPass(kUpdate, [this](Component* c) { SafeCall(c, "Update", [c] { c->Update(); }); });
    RunPhase(Phase::AfterUpdate);
    routines_->Run(RoutineRunner::Pass::Frame);
    invokes_->Run();
    RunPhase(Phase::Animate);
    ForEachInPass(kLateUpdate, [this](Component* c) { SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); }); });
    RunPhase(Phase::AfterLateUpdate);
    routines_->Run(RoutineRunner::Pass::EndOfFrame);
    RunPhase(Phase::FrameEnd);
    // Both come after the last callbacks of the frame, destroys first, since they leave the null
    // slots that the compaction removes.
    FlushDestroys();
    CompactBehaviours();
}

// [SECTION] time facade

namespace Time {
namespace {
// Every function below answers for the current world, so they need one to exist. The double clocks
// are narrowed to float only on return, and the sums themselves keep full precision.
const TimeState& T() {
    World* w = World::current();
    assert(w && "Time needs a World");
    return w->time();
}
}  // namespace
float deltaTime() { return T().deltaTime; }
float unscaledDeltaTime() { return T().unscaledDeltaTime; }
float fixedDeltaTime() { return T().fixedDeltaTime; }
float timeScale() { return T().timeScale; }
float time() { return static_cast<float>(T().time); }
float unscaledTime() { return static_cast<float>(T().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
std::int64_t frameCount() { return T().frameCount; }
}  // namespace Time

}  // namespace platform
