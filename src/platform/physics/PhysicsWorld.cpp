#include "platform/physics/PhysicsWorld.hpp"

// [SECTION] bodies: one Bullet collision object per enabled collider, in slots that are reused
// [SECTION] filtering: which pairs the broadphase keeps
// [SECTION] detection: overlapping pairs after a fixed step, merged into events
// [SECTION] delivery: trigger calls at the delivery points, safe against callbacks
// [SECTION] queries: rays and sphere overlaps

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include <btBulletCollisionCommon.h>

#include "platform/core/Component.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/LayeredBroadphase.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace platform {

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kMaxRayLength = 1e5f;  // longer rays are cut here to keep Bullet's numbers sane
constexpr int kMaxRounds = 8;  // exits caused by exit callbacks, delivered in the same point

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }

// The physics world's own hold on an engine object: whether it still exists, whatever pooled
// lives it goes through (game code keeps Refs, which name one life).
template <typename T>
struct Held {
    T* ptr = nullptr;
    std::shared_ptr<detail::Lifeline> life;
    Held() = default;
    Held(T* p) : ptr(p), life(p ? p->lifeline() : nullptr) {}
    T* get() const { return life && life->alive ? ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr = nullptr;
        life.reset();
    }
};

}  // namespace

// A slot of the physics world. A removed collider's slot is retired until the next delivery
// point has sent its exits, then reused; `serial` tells the lives of one slot apart, so a
// pair or an event naming an older life is recognised as stale without a lookup.
struct Body final : TransformWatcher {
    // Files the body for the next sync (once, however many changes come before it).
    void TransformChanged() override {
        if (filed) return;
        filed = true;
        dirty->push_back(this);
    }
    std::vector<Body*>* dirty = nullptr;  // the physics world's bodies to pose again
    bool filed = false;                   // in that list
    Collider* col = nullptr;
    GameObject* go = nullptr;
    const Transform* transform = nullptr;  // the collider's, for the life of the slot's collider
    const GameObject* owner = nullptr;  // nearest object with a Rigidbody, or null
    Held<Collider> self;
    Held<GameObject> object;
    std::uint64_t serial = 0;  // enable order
    bool live = false;         // registered now
    size_t index = 0;          // in the live list
    btCollisionObject obj;
    std::unique_ptr<btCollisionShape> shape;
    ColliderDesc desc;
    Vector3 scale{0, 0, 0};
    bool trigger = false;
    int layer = 0;
    bool inWorld = false;
    // The transform's pose version at the last pose, and whether that pose compared equal to
    // itself (no NaN), so an unchanged body can be skipped.
    std::uint32_t poseVersion = 0;
    bool exact = false;
    // The collider's volume version at the last pose, and whether that volume compared equal
    // to itself (no NaN).
    std::uint32_t descVersion = 0;
    bool descExact = false;
    bool clean = false;  // in the world, with a pose and a volume that equal themselves
    // The physics world's move count when the volume last moved (or was filed): a pair tested
    // since then by both its bodies needs no test again.
    std::uint64_t moved = 0;
    // World-space volume, for exact ray tests.
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 half{0, 0, 0};      // box
    float radius = 0;           // sphere, capsule
    Vector3 capA{0, 0, 0}, capB{0, 0, 0};  // capsule segment ends
};

namespace {

Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// Two oriented boxes intersect (touching counts): the separating-axis test on the 15 axes of
// two boxes. A trigger pair needs only the answer, not the contact points Bullet's box-box
// detector builds.
bool BoxesOverlap(const Body& a, const Body& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);  // columns: the axes
    const Vector3 ea = a.half, eb = b.half;
    // A near-zero term keeps the cross axes of two parallel edges from a false separation.
    constexpr float kEps = 1e-6f;
    float r[3][3], abs[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ra[i], rb[j]);
            abs[i][j] = std::fabs(r[i][j]) + kEps;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * abs[i][0] + eb[1] * abs[i][1] + eb[2] * abs[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ea[0] * abs[0][j] + ea[1] * abs[1][j] + ea[2] * abs[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float rA = ea[i1] * abs[i2][j] + ea[i2] * abs[i1][j];
            const float rB = eb[j1] * abs[i][j2] + eb[j2] * abs[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > rA + rB) return false;
        }
    }
    return true;
}

bool IsAncestorOrSelf(const GameObject* up, const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == up) return true;
    return false;
}

// [SECTION] filtering

// Broadphase pairs worth a narrow-phase test: at least one trigger, layers that collide, and
// colliders of two bodies. Under a Rigidbody the body is the Rigidbody's; elsewhere an object
// and the objects below it are one.
struct TriggerPairFilter : btOverlapFilterCallback {
    const std::array<std::uint32_t, Layers::kCount>* ignored = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || !(a->trigger || b->trigger)) return false;
        if (a->layer >= 0 && a->layer < Layers::kCount && b->layer >= 0 && b->layer < Layers::kCount &&
            ((*ignored)[static_cast<size_t>(a->layer)] >> b->layer) & 1u)
            return false;
        if (a->owner || b->owner) return a->owner != b->owner;
        return !IsAncestorOrSelf(a->go, b->go) && !IsAncestorOrSelf(b->go, a->go);
    }
};

bool Accepts(const Body* b, int layerMask, QueryTriggerInteraction triggers) {
    if (!b || !b->live) return false;
    if (triggers == QueryTriggerInteraction::Ignore && b->trigger) return false;
    return LayerMask(layerMask).Contains(b->go->layer());
}

const GameObject* OwnerOf(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Rigidbody>()) return t->gameObject();
    return nullptr;
}

}  // namespace

struct PhysicsWorld::Impl {
    enum class Kind { Enter, Stay, Exit };
    // A pair reported as overlapping; a < b by serial.
    struct Contact {
        Body* a;
        Body* b;
        std::uint64_t sa, sb;
        bool entered;
        bool operator<(const Contact& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool SamePair(const Contact& o) const { return sa == o.sa && sb == o.sb; }
    };
    // A call found by detection; both bodies are live or retired (not reused) until it runs.
    struct Event {
        Kind kind;
        Body* a;
        Body* b;
        std::uint64_t sa, sb;
        size_t contact;  // enters: the contact to mark entered
    };
    // An exit of a pair that ended because a collider left; the slots may be reused by then,
    // so it holds handles.
    struct LeftExit {
        Held<GameObject> receiver;
        Held<Collider> other;
        bool receiverLeft;  // the receiver's own collider is the one that left
    };

    World* world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    LayeredBroadphase broadphase;
    TriggerPairFilter filter;
    btCollisionWorld cw{&dispatcher, &broadphase, &config};
    std::array<std::uint32_t, Layers::kCount> ignored{};  // bit j of row i: layers i and j never pair
    bool refilter = false;

    std::vector<std::unique_ptr<Body>> slots;
    std::vector<Body*> freeSlots;
    std::vector<Body*> live;     // enabled colliders
    std::vector<Body*> retired;  // removed since the last delivery point
    // Bodies whose transform, volume, trigger flag or layer may have changed since their last
    // pose, and those whose pose does not equal itself (NaN), posed again at each sync: every
    // other live body is as at its last pose.
    std::vector<Body*> dirty, syncing;
    std::vector<Contact> contacts, found, merged;
    std::vector<Event> events;
    std::vector<LeftExit> leftExits, leftDelivering;
    std::uint64_t nextSerial = 0;
    std::uint64_t moveClock = 0;  // volumes moved so far
    btManifoldArray pairManifolds;
    std::uint64_t stamp = 1;
    std::uint64_t syncedStamp = 0;
    bool dispatching = false;

    explicit Impl(World& w) : world(&w) {
        filter.ignored = &ignored;
        // A moved volume is paired by one query of its own when it moves, in the trees of the
        // layers it meets only: a room of still or slow bodies then costs nothing, and a dense
        // volley of one side's projectiles is never searched among itself.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (Body* b : live) {
            if (b->transform) const_cast<Transform*>(b->transform)->RemoveWatcher(b);
            if (b->inWorld) cw.removeCollisionObject(&b->obj);
            b->col->body_ = nullptr;
            b->col->registeredIn_ = nullptr;
        }
    }

    // [SECTION] bodies

    static std::unique_ptr<btCollisionShape> MakeShape(Body& b, const ColliderDesc& d, const Vector3& s) {
        switch (d.shape) {
            case ColliderShape::Box: {
                Vector3 half = glm::max(d.size * s * 0.5f, Vector3(kMinExtent));
                b.half = half;
                return std::make_unique<btBoxShape>(ToBt(half));
            }
            case ColliderShape::Sphere: {
                float r = std::max(d.radius * std::max({s.x, s.y, s.z}), kMinExtent);
                b.radius = r;
                return std::make_unique<btSphereShape>(r);
            }
            case ColliderShape::Capsule: {
                int axis = d.direction < 0 || d.direction > 2 ? 1 : d.direction;
                float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
                float r = std::max(d.radius * across, kMinExtent);
                float h = d.height * s[axis];
                float cylinder = std::max(0.0f, h - 2 * r);
                b.radius = r;
                b.half = Vector3(0);
                b.half[axis] = cylinder * 0.5f;
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                return std::make_unique<btCapsuleShape>(r, cylinder);
            }
        }
        return nullptr;
    }

    // The point `center` of a transform in world space, in the same operations (and so the
    // same numbers) as Transform::TransformPoint.
    static Vector3 WorldPoint(const Transform* t, Vector3 point) {
        for (; t; t = t->parent()) point = t->localPosition() + t->localRotation() * (t->localScale() * point);
        return point;
    }

    // Whether the body's transform, volume, trigger flag and layer are as at its last pose, by
    // their versions: the answer Pose's own comparison would give, without copying the volume.
    // An unwritten volume equals the one posed exactly when it equals itself.
    bool Unchanged(const Body& b) const {
        return b.clean && b.transform->poseVersion() == b.poseVersion && b.col->descVersion_ == b.descVersion &&
               b.col->isTrigger() == b.trigger && b.go->layer() == b.layer;
    }

    // Reads the body's pose; true when its volume may have moved (a body at exactly its last
    // pose keeps its bounds, so they need no update). A body whose transform, collider and
    // layer are as at its last pose is skipped without reading further.
    bool Pose(Body& b) {
        const Transform* t = b.transform;
        const std::uint32_t version = t->poseVersion();
        const ColliderDesc d = b.col->desc();
        const bool trigger = b.col->isTrigger();
        const int layer = b.go->layer();
        b.descVersion = b.col->descVersion_;
        if (b.inWorld && b.exact && version == b.poseVersion && !refilter && trigger == b.trigger &&
            layer == b.layer && d == b.desc) {
            b.descExact = true;  // equal to the posed volume, so no NaN
            return false;
        }
        b.poseVersion = version;
        b.descExact = d == d;
        Vector3 scale = glm::abs(t->lossyScale());
        const Quaternion q = t->rotation();
        const Vector3 origin = WorldPoint(t, d.center);
        // NaN compares unequal to itself, so such a pose is re-read every time, as it was
        // before the skip.
        b.exact = scale == scale && origin == origin && q == q;
        b.clean = b.exact && b.descExact;  // the body is in the world again when Pose returns
        if (!b.shape || !(d == b.desc) || scale != b.scale || trigger != b.trigger || layer != b.layer || refilter) {
            // A new shape, trigger flag or layer: the pair cache is rebuilt for this body.
            if (b.inWorld) cw.removeCollisionObject(&b.obj);
            b.inWorld = false;
            if (!b.shape || !(d == b.desc) || scale != b.scale) {
                b.desc = d;
                b.scale = scale;
                b.shape = MakeShape(b, d, scale);
                b.obj.setCollisionShape(b.shape.get());
            }
            b.trigger = trigger;
            b.layer = layer;
        }
        if (b.inWorld && origin == b.center && q == b.rotation) return false;
        b.center = origin;
        b.rotation = q;
        if (d.shape == ColliderShape::Capsule) {
            b.capA = origin + q * b.half;
            b.capB = origin - q * b.half;
        }
        b.obj.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(origin)));
        b.moved = ++moveClock;
        if (!b.inWorld) {
            // The broadphase files the body in its layer's tree and searches the layers it meets.
            const bool known = b.layer >= 0 && b.layer < Layers::kCount;
            const std::uint32_t meets = known ? ~ignored[static_cast<size_t>(b.layer)] : ~0u;
            cw.addCollisionObject(&b.obj, known ? b.layer : -1, static_cast<int>(meets));
            b.inWorld = true;
        }
        return true;
    }

    void File(Body* b) {
        if (b->filed) return;
        b->filed = true;
        dirty.push_back(b);
    }

    void SyncAll() {
        const size_t n = live.size();
        if (refilter) {
            for (Body* b : dirty) b->filed = false;
            dirty.clear();
            for (size_t i = 0; i < n; ++i)
                if (Pose(*live[i])) cw.updateSingleAabb(&live[i]->obj);
            for (size_t i = 0; i < n; ++i)
                if (!live[i]->clean) File(live[i]);
        } else if (!dirty.empty()) {
            // The filed bodies in the live list's order, as the walk over all would take them.
            syncing.clear();
            syncing.swap(dirty);
            size_t kept = 0;
            for (Body* b : syncing) {
                b->filed = false;
                if (b->live) syncing[kept++] = b;
            }
            syncing.resize(kept);
            std::sort(syncing.begin(), syncing.end(), [](const Body* x, const Body* y) { return x->index < y->index; });
            for (Body* b : syncing)
                if (!Unchanged(*b) && Pose(*b)) cw.updateSingleAabb(&b->obj);
            for (Body* b : syncing)
                if (!b->clean) File(b);
        }
        refilter = false;
        syncedStamp = stamp;
    }

    void EnsureSynced() {
        if (syncedStamp != stamp) SyncAll();
    }

    // Whether every live body is filed in the tree of its object's layer now (a layer set
    // since the last pose is read by the query's filter but not yet by the broadphase).
    // Only a filed body's layer can have changed since its last pose.
    bool LayersFiled() const {
        for (const Body* b : dirty)
            if (b->live && b->go->layer() != b->layer) return false;
        return true;
    }

    void Add(Collider* c) {
        Body* b;
        if (!freeSlots.empty()) {
            b = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slots.push_back(std::make_unique<Body>());
            b = slots.back().get();
            b->obj.setUserPointer(b);
        }
        b->col = c;
        b->go = c->gameObject();
        b->transform = c->transform();
        b->owner = OwnerOf(b->go);
        b->self = c;
        b->object = b->go;
        b->serial = ++nextSerial;
        b->live = true;
        b->index = live.size();
        b->shape.reset();
        live.push_back(b);
        c->body_ = b;
        b->dirty = &dirty;
        const_cast<Transform*>(b->transform)->AddWatcher(b);
        Pose(*b);
        cw.updateSingleAabb(&b->obj);
        if (!b->clean) File(b);
    }

    // No call here: the pairs of the collider end at the next delivery point.
    void Remove(Collider* c) {
        auto* b = static_cast<Body*>(c->body_);
        c->body_ = nullptr;
        if (!b) return;
        const_cast<Transform*>(b->transform)->RemoveWatcher(b);
        if (b->inWorld) cw.removeCollisionObject(&b->obj);
        b->inWorld = false;
        b->clean = false;
        b->live = false;
        b->col = nullptr;
        live[b->index] = live.back();
        live[b->index]->index = b->index;
        live.pop_back();
        if (world->tearingDown())
            Free(b);
        else
            retired.push_back(b);
    }

    void Free(Body* b) {
        b->self.reset();
        b->object.reset();
        b->go = nullptr;
        b->transform = nullptr;
        b->owner = nullptr;
        freeSlots.push_back(b);
    }

    static bool Current(const Body* b, std::uint64_t serial) { return b->live && b->serial == serial; }

    // Ends the pairs of the colliders removed since the last point: each pair that had its
    // enter owes an exit to both objects. The retired slots are free again afterwards.
    void Purge() {
        if (retired.empty()) return;
        size_t out = 0;
        for (size_t i = 0; i < contacts.size(); ++i) {
            Contact& k = contacts[i];
            bool okA = Current(k.a, k.sa), okB = Current(k.b, k.sb);
            if (okA && okB) {
                contacts[out++] = k;
                continue;
            }
            // A slot freed at an earlier point may have been reused: only this point's
            // retired slots still hold the collider that left.
            bool leftA = !okA && k.a->serial == k.sa, leftB = !okB && k.b->serial == k.sb;
            if (!k.entered || (!okA && !leftA) || (!okB && !leftB)) continue;
            leftExits.push_back({k.a->object, k.b->self, leftA});
            leftExits.push_back({k.b->object, k.a->self, leftB});
        }
        contacts.resize(out);
        for (Body* b : retired) Free(b);
        retired.clear();
    }

    // The pairs of objects that are queued for destruction end now, while both colliders
    // still exist, so the other object hears its exit before the destroy takes effect.
    void EndPairsOfDestroyed() {
        for (Contact& k : contacts) {
            if (!k.entered || !Current(k.a, k.sa) || !Current(k.b, k.sb)) continue;
            bool da = k.a->go->destroyQueued(), db = k.b->go->destroyQueued();
            if (!da && !db) continue;
            k.entered = false;
            leftExits.push_back({k.a->object, k.b->self, da});
            leftExits.push_back({k.b->object, k.a->self, db});
        }
    }

    // [SECTION] detection

    // Bullet's narrow phase for one pair, as its dispatcher runs it: whether a contact point
    // of the pair's manifolds lies at or inside the surfaces.
    bool Touching(btBroadphasePair& pair) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const Body* b0 = BodyOf(o0);
        const Body* b1 = BodyOf(o1);
        if (b0 && b1 && b0->desc.shape == ColliderShape::Box && b1->desc.shape == ColliderShape::Box &&
            dispatcher.needsCollision(o0, o1))
            return BoxesOverlap(*b0, *b1);
        if (dispatcher.needsCollision(o0, o1)) {
            btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
            if (!pair.m_algorithm)
                pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            if (pair.m_algorithm) {
                btManifoldResult result(&w0, &w1);
                pair.m_algorithm->processCollision(&w0, &w1, cw.getDispatchInfo(), &result);
            }
        }
        if (!pair.m_algorithm) return false;
        pairManifolds.resizeNoInitialize(0);
        pair.m_algorithm->getAllContactManifolds(pairManifolds);
        for (int i = 0; i < pairManifolds.size(); ++i) {
            const btPersistentManifold* m = pairManifolds[i];
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= 0) return true;
        }
        return false;
    }

    // Finds the touching pairs and merges them with the pairs reported so far: new pairs get
    // an enter, kept ones a stay (when `stays`), gone ones an exit. Linear in the pairs once
    // sorted; the lists are kept between steps, so a steady step allocates nothing.
    void Detect(bool stays) {
        ++stamp;
        SyncAll();
        // The volumes were just brought up to date: pairs and narrow phase only.
        cw.computeOverlappingPairs();
        found.clear();
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        const int n = cache->getNumOverlappingPairs();
        btBroadphasePair* pairs = n > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
        for (int i = 0; i < n; ++i) {
            btBroadphasePair& pair = pairs[i];
            Body* a = BodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
            Body* b = BodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
            if (!a || !b) continue;
            // The pair keeps its last answer, with the move count it was found at, in its spare
            // field: neither volume has moved since, so the answer stands.
            const auto last = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
            const std::uint64_t testedAt = last >> 1;
            bool touching;
            if (last != 0 && a->moved <= testedAt && b->moved <= testedAt) {
                touching = (last & 1u) != 0;
            } else {
                touching = Touching(pair);
                pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>((moveClock << 1) | touching));
            }
            if (!touching || !a->live || !b->live) continue;
            if (a->serial > b->serial) std::swap(a, b);
            found.push_back({a, b, a->serial, b->serial, false});
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end(), [](const Contact& x, const Contact& y) { return x.SamePair(y); }),
                    found.end());

        merged.clear();
        events.clear();
        // Enters and stays first, in pair order; exits after them.
        auto keep = [&](const Contact& k, bool entered) {
            merged.push_back(k);
            merged.back().entered = entered;
            if (!entered)
                events.push_back({Kind::Enter, k.a, k.b, k.sa, k.sb, merged.size() - 1});
            else if (stays)
                events.push_back({Kind::Stay, k.a, k.b, k.sa, k.sb, merged.size() - 1});
        };
        size_t j = 0;
        // Gone pairs are moved to the front of the old list, which is read only ahead of them.
        size_t goneCount = 0;
        for (size_t i = 0; i < contacts.size(); ++i) {
            Contact k = contacts[i];
            while (j < found.size() && found[j] < k) keep(found[j++], false);
            if (j < found.size() && found[j].SamePair(k)) {
                keep(found[j++], k.entered);
                continue;
            }
            if (k.entered && Current(k.a, k.sa) && Current(k.b, k.sb)) contacts[goneCount++] = k;
        }
        for (; j < found.size(); ++j) keep(found[j], false);
        for (size_t i = 0; i < goneCount; ++i) {
            const Contact& k = contacts[i];
            events.push_back({Kind::Exit, k.a, k.b, k.sa, k.sb, 0});
        }
        std::swap(contacts, merged);
    }

    // [SECTION] delivery

    // One delivery point: exits of colliders that left, then what detection found (when
    // `detect`), then the exits that those calls caused, round after round.
    void DeliveryPoint(bool detect, bool stays) {
        if (dispatching) return;
        dispatching = true;
        Purge();
        if (detect) Detect(stays);
        DeliverLeft();
        for (size_t i = 0; i < events.size(); ++i) DeliverFound(events[i]);
        events.clear();
        for (int round = 0; round < kMaxRounds && (!retired.empty() || !leftExits.empty()); ++round) {
            Purge();
            DeliverLeft();
        }
        dispatching = false;
        ++stamp;  // callbacks may have moved things
    }

    // The end of the frame: pairs of objects about to be destroyed end, and exits owed since
    // the last point are sent.
    void FrameEnd() {
        if (dispatching) return;
        dispatching = true;
        for (int round = 0; round < kMaxRounds; ++round) {
            Purge();
            EndPairsOfDestroyed();
            if (leftExits.empty()) break;
            DeliverLeft();
        }
        dispatching = false;
    }

    void DeliverLeft() {
        leftDelivering.swap(leftExits);
        for (const LeftExit& e : leftDelivering) SendTo(Kind::Exit, e.receiver, e.other, e.receiverLeft);
        leftDelivering.clear();
    }

    void DeliverFound(const Event& e) {
        // A collider switched off before its turn: its pair gets no further call (the exits
        // of its entered pairs come from Purge).
        if (e.kind != Kind::Exit) {
            if (!Current(e.a, e.sa) || !Current(e.b, e.sb)) return;
            if (e.kind == Kind::Enter) contacts[e.contact].entered = true;
        } else if (e.a->serial != e.sa || e.b->serial != e.sb) {
            return;
        }
        SendTo(e.kind, e.a->object, e.b->self, !e.a->live);
        SendTo(e.kind, e.b->object, e.a->self, !e.b->live);
    }

    // Calls every component of the object (a disabled one too), with `other` as the argument,
    // while both still exist and the object stays active. The handles live in the slots or
    // the exit list, so a call copies none.
    void SendTo(Kind kind, const Held<GameObject>& receiver, const Held<Collider>& other, bool receiverLeft) {
        GameObject* go = receiver.get();
        if (!go || !other || !go->activeInHierarchy()) return;
        // An object being destroyed hears nothing of the pairs its own colliders leave.
        if (kind == Kind::Exit && receiverLeft && go->destroyQueued()) return;
        const size_t n = go->components().size();
        for (size_t i = 0; i < n; ++i) {
            if (!receiver || i >= go->components().size() || !go->activeInHierarchy()) return;
            Component* c = go->components()[i].get();
            Collider* peer = other.get();
            if (!peer) return;
            if (!c->alive()) continue;
            switch (kind) {
                case Kind::Enter:
                    world->SafeCall(c, "OnTriggerEnter", [c, peer] { c->OnTriggerEnter(peer); });
                    break;
                case Kind::Stay:
                    world->SafeCall(c, "OnTriggerStay", [c, peer] { c->OnTriggerStay(peer); });
                    break;
                case Kind::Exit:
                    world->SafeCall(c, "OnTriggerExit", [c, peer] { c->OnTriggerExit(peer); });
                    break;
            }
        }
    }

    // [SECTION] queries

    // Candidates from the broadphase tree; the volumes are then met exactly.
    struct RayCandidates : btBroadphaseRayCallback {
        std::vector<Body*>* found = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found->push_back(b);
            return true;
        }
    };
    std::vector<Body*> rayFound;  // kept between queries, so a ray allocates nothing

    // Calls hit(h, body) for every accepted volume the ray meets within its length.
    template <typename F>
    void Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
              QueryTriggerInteraction triggers, F&& hit) {
        float m = math::Magnitude(direction);
        if (m < math::kEpsilon || !(maxDistance > 0)) return;
        EnsureSynced();
        Vector3 dir = direction / m;
        float length = std::min(maxDistance, kMaxRayLength);
        btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        RayCandidates cb;
        rayFound.clear();
        cb.found = &rayFound;
        btVector3 rd = ToBt(dir);
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = rd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rd[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
        }
        cb.m_lambda_max = length;
        if (const std::uint32_t layers = TreesFor(layerMask); layers != ~0u)
            broadphase.rayTest(from, to, cb, layers);
        else
            broadphase.rayTest(from, to, cb);
        for (Body* b : rayFound) {
            if (!Accepts(b, layerMask, triggers)) continue;
            RaycastHit h;
            if (!RayVolume(*b, origin, dir, h) || h.distance > length) continue;
            hit(h, b);
        }
    }

    static void Complete(RaycastHit& h, Body* b) {
        h.collider = b->col;
        h.handle_ = Ref<Collider>(b->col);
        h.fromQuery_ = true;
    }

    // The trees a ray with this mask needs.
    std::uint32_t TreesFor(int layerMask) const {
        // The filter accepts only layers in the mask (never one out of range), so the other
        // layers' trees are not searched while the trees match the layers.
        const auto layers = static_cast<std::uint32_t>(layerMask);
        return layers != ~0u && LayersFiled() ? layers : ~0u;
    }

    // The nearest hit (the earlier enabled collider of two at one distance). The walk skips
    // what the ray enters only beyond the nearest hit so far (and a little room for rounding):
    // every volume that could hit as near is still met, so the answer is the full walk's.
    struct NearestHit : LayeredBroadphase::NearestRay {
        Vector3 origin, dir;
        int mask = 0;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
        Body* best = nullptr;
        RaycastHit nearest;
        void Visit(const btBroadphaseProxy* proxy) override {
            Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!Accepts(b, mask, triggers)) return;
            RaycastHit h;
            if (!RayVolume(*b, origin, dir, h) || h.distance > length) return;
            if (!best || h.distance < nearest.distance || (h.distance == nearest.distance && b->serial < best->serial)) {
                best = b;
                nearest = h;
                reach = h.distance + 0.01f + h.distance * 1e-4f;
            }
        }
    };

    bool CastFirst(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, RaycastHit& first) {
        float m = math::Magnitude(direction);
        if (m < math::kEpsilon || !(maxDistance > 0)) return false;
        EnsureSynced();
        NearestHit ray;
        ray.origin = origin;
        ray.dir = direction / m;
        ray.mask = layerMask;
        ray.triggers = triggers;
        ray.length = std::min(maxDistance, kMaxRayLength);
        const btVector3 from = ToBt(origin), rd = ToBt(ray.dir);
        ray.from = &from;
        for (int i = 0; i < 3; ++i) {
            ray.inverse[i] = rd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rd[i];
            ray.signs[i] = ray.inverse[i] < 0;
        }
        broadphase.rayTestNearest(ray, TreesFor(layerMask));
        if (!ray.best) return false;
        Complete(ray.nearest, ray.best);
        first = std::move(ray.nearest);
        return true;
    }

    std::vector<RaycastHit> CastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                    QueryTriggerInteraction triggers) {
        std::vector<RaycastHit> out;
        Cast(origin, direction, maxDistance, layerMask, triggers, [&](RaycastHit h, Body* b) {
            Complete(h, b);
            out.push_back(h);
        });
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return static_cast<Body*>(a.collider->body_)->serial < static_cast<Body*>(b.collider->body_)->serial;
        });
        return out;
    }

    // Where a ray from outside enters a sphere; false when it misses or starts inside.
    static bool RaySphere(const Vector3& c, float r, const Vector3& o, const Vector3& d, float& t) {
        Vector3 oc = o - c;
        float b = glm::dot(oc, d);
        float cc = glm::dot(oc, oc) - r * r;
        if (cc < 0) return false;
        float disc = b * b - cc;
        if (disc < 0) return false;
        t = -b - std::sqrt(disc);
        return t >= 0;
    }

    static bool RayVolume(const Body& b, const Vector3& o, const Vector3& d, RaycastHit& h) {
        float t = 0;
        switch (b.desc.shape) {
            case ColliderShape::Sphere:
                if (!RaySphere(b.center, b.radius, o, d, t)) return false;
                h.point = o + d * t;
                h.normal = math::Normalized(h.point - b.center);
                break;
            case ColliderShape::Box: {
                Quaternion inv = glm::inverse(b.rotation);
                Vector3 lo = inv * (o - b.center), ld = inv * d;
                float tmin = 0, tmax = 1e30f;
                int axis = -1;
                bool inside = true;
                for (int i = 0; i < 3; ++i) {
                    if (std::fabs(lo[i]) > b.half[i]) inside = false;
                    if (std::fabs(ld[i]) < 1e-12f) {
                        if (std::fabs(lo[i]) > b.half[i]) return false;
                        continue;
                    }
                    float t1 = (-b.half[i] - lo[i]) / ld[i], t2 = (b.half[i] - lo[i]) / ld[i];
                    if (t1 > t2) std::swap(t1, t2);
                    if (t1 > tmin) {
                        tmin = t1;
                        axis = i;
                    }
                    tmax = std::min(tmax, t2);
                    if (tmin > tmax) return false;
                }
                if (inside || axis < 0) return false;
                t = tmin;
                Vector3 n(0);
                n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
                h.point = o + d * t;
                h.normal = b.rotation * n;
                break;
            }
            case ColliderShape::Capsule: {
                Vector3 pa = b.capA, ba = b.capB - b.capA;
                float baba = glm::dot(ba, ba);
                // Inside: nearer to the segment than the radius.
                float s = baba > 0 ? math::Clamp01(glm::dot(o - pa, ba) / baba) : 0.0f;
                if (math::SqrMagnitude(o - (pa + ba * s)) < b.radius * b.radius) return false;
                float best = 1e30f;
                Vector3 normal(0);
                if (baba > 1e-12f) {
                    Vector3 oa = o - pa;
                    float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
                    float qa = baba - bard * bard;
                    float qb = baba * glm::dot(d, oa) - baoa * bard;
                    float qc = baba * glm::dot(oa, oa) - baoa * baoa - b.radius * b.radius * baba;
                    float disc = qb * qb - qa * qc;
                    if (qa > 1e-12f && disc >= 0) {
                        float tc = (-qb - std::sqrt(disc)) / qa;
                        float y = baoa + tc * bard;
                        if (tc >= 0 && y > 0 && y < baba) {
                            best = tc;
                            Vector3 p = o + d * tc;
                            normal = math::Normalized(p - (pa + ba * (y / baba)));
                        }
                    }
                }
                for (const Vector3& c : {b.capA, b.capB}) {
                    float tc;
                    if (RaySphere(c, b.radius, o, d, tc) && tc < best) {
                        best = tc;
                        normal = math::Normalized(o + d * tc - c);
                    }
                }
                if (best >= 1e30f) return false;
                t = best;
                h.point = o + d * t;
                h.normal = normal;
                break;
            }
        }
        h.distance = t;
        return true;
    }

    struct SphereHits : btCollisionWorld::ContactResultCallback {
        int mask;
        QueryTriggerInteraction triggers;
        const btCollisionObject* probe;
        std::vector<Body*> found;
        SphereHits(int m, QueryTriggerInteraction t, const btCollisionObject* p) : mask(m), triggers(t), probe(p) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o == probe || Accepts(BodyOf(o), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0) return 0;
            Body* b = BodyOf(w0->getCollisionObject());
            if (!b) b = BodyOf(w1->getCollisionObject());
            if (b) found.push_back(b);
            return 0;
        }
    };

    std::vector<Collider*> Overlap(const Vector3& center, float radius, int layerMask,
                                   QueryTriggerInteraction triggers) {
        EnsureSynced();
        btSphereShape sphere(std::max(radius, kMinExtent));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        SphereHits cb(layerMask, triggers, &probe);
        cw.contactTest(&probe, cb);
        auto bySerial = [](const Body* x, const Body* y) { return x->serial < y->serial; };
        std::sort(cb.found.begin(), cb.found.end(), bySerial);
        cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
        std::vector<Collider*> out;
        out.reserve(cb.found.size());
        for (Body* b : cb.found) out.push_back(b->col);
        return out;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhase(Phase phase) {
    ++impl_->stamp;
    switch (phase) {
        case Phase::FixedStep:
            impl_->DeliveryPoint(true, true);
            break;
        case Phase::NoFixedStep:
            impl_->DeliveryPoint(true, false);
            break;
        case Phase::FrameEnd:
            impl_->FrameEnd();
            break;
        default:
            break;
    }
}

void PhysicsWorld::Simulate() { impl_->DeliveryPoint(true, true); }
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= Layers::kCount || layer2 < 0 || layer2 >= Layers::kCount) {
        impl_->world->Log(LogLevel::Error,
                          fmt::format("layer collision {} x {}: layers are 0..{}", layer1, layer2, Layers::kCount - 1));
        return;
    }
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
    auto& m = impl_->ignored;
    const auto a = static_cast<size_t>(layer1), b = static_cast<size_t>(layer2);
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    // Pairs form or drop at the next step, when every body is filtered again.
    impl_->refilter = true;
    ++impl_->stamp;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= Layers::kCount || layer2 < 0 || layer2 >= Layers::kCount) return false;
    return (impl_->ignored[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

void PhysicsWorld::Add(Collider* c) {
    c->registeredIn_ = this;
    impl_->Add(c);
}

void PhysicsWorld::Touch(Collider* c) {
    if (auto* b = static_cast<Body*>(c->body_)) impl_->File(b);
}

void PhysicsWorld::Remove(Collider* c) {
    c->registeredIn_ = nullptr;
    impl_->Remove(c);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    return impl_->CastFirst(origin, direction, maxDistance, layerMask, triggers, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    return impl_->CastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    return impl_->Overlap(center, radius, layerMask, triggers);
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->live.size()); }
int PhysicsWorld::broadphasePairCount() const {
    return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

int PhysicsWorld::contactCount() const {
    return static_cast<int>(std::count_if(impl_->contacts.begin(), impl_->contacts.end(), [](const Impl::Contact& k) {
        return Impl::Current(k.a, k.sa) && Impl::Current(k.b, k.sb);
    }));
}

}  // namespace platform
