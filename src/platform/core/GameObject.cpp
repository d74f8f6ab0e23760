/*
 * Attaches components and carries active-state, scene and pool-life changes down the transform
 * hierarchy. SetActive and OnParentChanged share a two-step path: RefreshActive first settles the
 * flags of the whole subtree, then ApplyActiveChanges notifies the components, whose callbacks may
 * change the state again. Their working lists belong to the World, one pair for each nesting
 * level.
 */
#include "platform/core/GameObject.hpp"

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t passes) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->passes_ = passes;
    // A component added to an already pooled object joins the same pool element as its owner.
    if (lifeline()->pooled) raw->MarkPooled(lifeline()->element);
    components_.push_back(std::move(c));
    world_->OnComponentAdded(raw);
}

bool GameObject::IsGone(const Component* c) { return !c->alive(); }

// The World's lists for one active-state change at this nesting level.
struct GameObject::ActiveChangeScope {
    World& w;
    World::ActiveChange* lists;
    explicit ActiveChangeScope(World& world) : w(world) {
        // The entries are held by pointer, so growing the vector for a nested change leaves the
        // lists of the outer levels where they are.
        if (w.activeChanges_.size() <= w.activeDepth_) w.activeChanges_.push_back(std::make_unique<World::ActiveChange>());
        lists = w.activeChanges_[w.activeDepth_++].get();
        lists->changed.clear();
        lists->refs.clear();
    }
    ~ActiveChangeScope() {
        lists->refs.clear();
        --w.activeDepth_;
    }
};

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_.parent();
    ActiveChangeScope scope(*world_);
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true, scope.lists->changed);
    ApplyActiveChanges(scope.lists->changed, scope.lists->refs);
}

void GameObject::OnParentChanged() {
    world_->rootsStale_ = true;
    Transform* p = transform_.parent();
    // The scene is settled before the activation step, so callbacks find the new one.
    if (p && p->gameObject()->scene_ != scene_) SetSceneRecursive(p->gameObject()->scene_);
    ActiveChangeScope scope(*world_);
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true, scope.lists->changed);
    ApplyActiveChanges(scope.lists->changed, scope.lists->refs);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_.children()) c->gameObject()->SetSceneRecursive(scene);
}

// An object whose own flag is off stays inactive when its parent turns on, so it is not collected
// and neither are its children.
void GameObject::RefreshActive(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
        for (auto& c : components_) world_->WakeBehaviour(c.get());
    }
    for (Transform* c : transform_.children()) c->gameObject()->RefreshActive(now, changed);
}

void GameObject::ApplyActiveChanges(const std::vector<GameObject*>& changed, std::vector<Ref<GameObject>>& refs) {
    refs.reserve(changed.size());
    // All Refs are made before the first callback runs, since a callback may destroy an object
    // later in the list; that one then reads null and is skipped.
    for (GameObject* g : changed) refs.push_back(Ref<GameObject>::EveryLife(g));
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go) continue;
        size_t n = go->components_.size();  // components added meanwhile were handled when added
        // The second bound covers a component list that shrinks during a callback.
        for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->alive()) continue;
            // State may have flipped again inside a callback: follow the current state.
            if (go->activeInHierarchy_)
                world_->Activate(c);
            else
                world_->Deactivate(c);
        }
    }
}

// Visits this object even if it is itself a pool element, but stops at a child that is one,
// leaving out that child's whole subtree.
template <typename F>
void GameObject::ForEachOfElement(F&& f) {
    f(this);
    for (Transform* c : transform_.children())
        if (GameObject* child = c->gameObject(); !child->poolElement_) child->ForEachOfElement(f);
}

void GameObject::AdoptIntoPool() {
    poolElement_ = true;
    // The root's address identifies the element for every object and component in it.
    const void* element = this;
    ForEachOfElement([element](GameObject* g) {
        g->MarkPooled(element);
        for (auto& c : g->components_) c->MarkPooled(element);
    });
}

void GameObject::BeginNewLife() {
    ForEachOfElement([](GameObject* g) {
        g->Renew();
        for (auto& c : g->components_) c->Renew();
    });
}

}  // namespace platform
