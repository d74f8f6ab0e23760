#include "platform/physics/PhysicsWorld.hpp"

// [SECTION] bodies: one Bullet collision object per enabled collider
// [SECTION] detection: overlapping pairs after a fixed step, diffed into events
// [SECTION] delivery: trigger calls, after detection, safe against callbacks
// [SECTION] queries: rays and sphere overlaps

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

#include <btBulletCollisionCommon.h>

#include "platform/core/Component.hpp"
#include "platform/physics/Collider.hpp"

namespace platform {

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kMaxRayLength = 1e5f;  // longer rays are cut here to keep Bullet's numbers sane

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

PairKey MakeKey(std::uint64_t a, std::uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

}  // namespace

struct Body {
    Collider* col = nullptr;
    GameObject* go = nullptr;
    std::uint64_t serial = 0;
    btCollisionObject obj;
    std::unique_ptr<btCollisionShape> shape;
    ColliderDesc desc;
    Vector3 scale{0, 0, 0};
    bool trigger = false;
    bool inWorld = false;
    // World-space volume, for exact ray tests.
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 half{0, 0, 0};      // box
    float radius = 0;           // sphere, capsule
    Vector3 capA{0, 0, 0}, capB{0, 0, 0};  // capsule segment ends
};

namespace {

Body* BodyOf(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// Broadphase pairs worth a narrow-phase test: at least one trigger, different objects.
struct TriggerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Body* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Body* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        return (a->trigger || b->trigger) && a->go != b->go;
    }
};

bool Accepts(const Body* b, int layerMask, QueryTriggerInteraction triggers) {
    if (!b) return false;
    if (triggers == QueryTriggerInteraction::Ignore && b->trigger) return false;
    return LayerMask(layerMask).Contains(b->go->layer());
}

}  // namespace

struct PhysicsWorld::Impl {
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        PairKey key;
        Ref<Collider> a, b;
    };
    struct Contact {
        bool entered = false;
    };

    World* world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    TriggerPairFilter filter;
    btCollisionWorld cw{&dispatcher, &broadphase, &config};

    std::map<std::uint64_t, std::unique_ptr<Body>> bodies;  // by serial: enable order
    std::map<PairKey, Contact> contacts;
    std::deque<Event> queue;
    std::uint64_t nextSerial = 0;
    std::uint64_t stamp = 1;
    std::uint64_t syncedStamp = 0;
    bool dispatching = false;

    explicit Impl(World& w) : world(&w) { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter); }

    ~Impl() {
        for (auto& [serial, b] : bodies) {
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

    void Pose(Body& b) {
        const Transform* t = b.col->transform();
        Vector3 scale = glm::abs(t->lossyScale());
        ColliderDesc d = b.col->desc();
        bool trigger = b.col->isTrigger();
        if (!b.shape || !(d == b.desc) || scale != b.scale || trigger != b.trigger) {
            // A new shape or trigger flag: the pair cache is rebuilt for this body.
            if (b.inWorld) cw.removeCollisionObject(&b.obj);
            b.inWorld = false;
            b.desc = d;
            b.scale = scale;
            b.trigger = trigger;
            b.shape = MakeShape(b, d, scale);
            b.obj.setCollisionShape(b.shape.get());
        }
        Vector3 origin = t->TransformPoint(d.center);
        Quaternion q = t->rotation();
        b.center = origin;
        b.rotation = q;
        if (d.shape == ColliderShape::Capsule) {
            b.capA = origin + q * b.half;
            b.capB = origin - q * b.half;
        }
        b.obj.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(origin)));
        if (!b.inWorld) {
            cw.addCollisionObject(&b.obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            b.inWorld = true;
        }
    }

    void SyncAll() {
        for (auto& [serial, b] : bodies) Pose(*b);
        cw.updateAabbs();
        syncedStamp = stamp;
    }

    void EnsureSynced() {
        if (syncedStamp != stamp) SyncAll();
    }

    void Add(Collider* c) {
        auto b = std::make_unique<Body>();
        b->col = c;
        b->go = c->gameObject();
        b->serial = ++nextSerial;
        b->obj.setUserPointer(b.get());
        Body* raw = b.get();
        bodies.emplace(raw->serial, std::move(b));
        c->body_ = raw;
        Pose(*raw);
        cw.updateSingleAabb(&raw->obj);
    }

    void Remove(Collider* c) {
        auto* b = static_cast<Body*>(c->body_);
        c->body_ = nullptr;
        if (!b) return;
        std::uint64_t s = b->serial;
        for (auto it = contacts.begin(); it != contacts.end();) {
            if (it->first.first != s && it->first.second != s) {
                ++it;
                continue;
            }
            if (it->second.entered && !world->tearingDown()) {
                Body* a = bodies.at(it->first.first).get();
                Body* o = bodies.at(it->first.second).get();
                queue.push_back({Kind::Exit, it->first, Ref<Collider>(a->col), Ref<Collider>(o->col)});
            }
            it = contacts.erase(it);
        }
        if (b->inWorld) cw.removeCollisionObject(&b->obj);
        bodies.erase(s);
        Flush();
    }

    // [SECTION] detection

    void Simulate() {
        ++stamp;
        SyncAll();
        cw.performDiscreteCollisionDetection();

        std::vector<PairKey> now;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Body* a = BodyOf(m->getBody0());
            Body* b = BodyOf(m->getBody1());
            if (!a || !b) continue;
            bool touching = false;
            for (int k = 0; k < m->getNumContacts() && !touching; ++k)
                touching = m->getContactPoint(k).getDistance() <= 0;
            if (touching) now.push_back(MakeKey(a->serial, b->serial));
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());

        std::vector<Event> enters, stays, exits;
        auto ev = [&](Kind k, const PairKey& key) {
            return Event{k, key, Ref<Collider>(bodies.at(key.first)->col), Ref<Collider>(bodies.at(key.second)->col)};
        };
        size_t j = 0;
        for (auto it = contacts.begin(); it != contacts.end();) {
            while (j < now.size() && now[j] < it->first) {
                contacts.emplace(now[j], Contact{});
                enters.push_back(ev(Kind::Enter, now[j]));
                ++j;
            }
            if (j < now.size() && now[j] == it->first) {
                (it->second.entered ? stays : enters).push_back(ev(it->second.entered ? Kind::Stay : Kind::Enter, now[j]));
                ++j;
                ++it;
            } else {
                if (it->second.entered) exits.push_back(ev(Kind::Exit, it->first));
                it = contacts.erase(it);
            }
        }
        for (; j < now.size(); ++j) {
            contacts.emplace(now[j], Contact{});
            enters.push_back(ev(Kind::Enter, now[j]));
        }
        for (auto* list : {&enters, &stays, &exits})
            for (Event& e : *list) queue.push_back(std::move(e));
        Flush();
        ++stamp;  // callbacks may have moved things
    }

    // [SECTION] delivery

    void Flush() {
        if (dispatching) return;
        dispatching = true;
        while (!queue.empty()) {
            Event e = std::move(queue.front());
            queue.pop_front();
            Deliver(e);
        }
        dispatching = false;
    }

    void Deliver(const Event& e) {
        if (e.kind != Kind::Exit) {
            auto it = contacts.find(e.key);
            if (it == contacts.end()) return;  // ended by a callback before its turn
            if (e.kind == Kind::Enter) it->second.entered = true;
        }
        Send(e.kind, e.a, e.b);
        Send(e.kind, e.b, e.a);
    }

    void Send(Kind kind, const Ref<Collider>& receiver, const Ref<Collider>& other) {
        Collider* self = receiver.get();
        Collider* peer = other.get();
        if (!self || !peer) return;
        GameObject* go = self->gameObject();
        if (!go->activeInHierarchy()) return;
        // An object being destroyed hears nothing of the pairs its own colliders leave.
        if (kind == Kind::Exit && !self->body_ && go->destroyQueued()) return;
        std::vector<Ref<Component>> targets;
        targets.reserve(go->components().size());
        for (const auto& c : go->components()) targets.emplace_back(c.get());
        for (const Ref<Component>& r : targets) {
            Component* c = r.get();
            peer = other.get();
            if (!c || !peer || !go->activeInHierarchy()) continue;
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
        std::vector<Body*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            if (Body* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found.push_back(b);
            return true;
        }
    };

    std::vector<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers) {
        std::vector<RaycastHit> out;
        float m = math::Magnitude(direction);
        if (m < math::kEpsilon || !(maxDistance > 0)) return out;
        EnsureSynced();
        Vector3 dir = direction / m;
        float length = std::min(maxDistance, kMaxRayLength);
        btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
        RayCandidates cb;
        btVector3 rd = ToBt(dir);
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = rd[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / rd[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
        }
        cb.m_lambda_max = length;
        broadphase.rayTest(from, to, cb);
        for (Body* b : cb.found) {
            if (!Accepts(b, layerMask, triggers)) continue;
            RaycastHit h;
            if (!RayVolume(*b, origin, dir, h) || h.distance > length) continue;
            h.collider = b->col;
            out.push_back(h);
        }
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
        std::vector<std::uint64_t> found;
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
            if (b) found.push_back(b->serial);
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
        std::sort(cb.found.begin(), cb.found.end());
        cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
        std::vector<Collider*> out;
        for (std::uint64_t s : cb.found) out.push_back(bodies.at(s)->col);
        return out;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhase(Phase phase) {
    ++impl_->stamp;
    if (phase == Phase::FixedStep) impl_->Simulate();
}

void PhysicsWorld::Simulate() { impl_->Simulate(); }
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::Add(Collider* c) {
    c->registeredIn_ = this;
    impl_->Add(c);
}

void PhysicsWorld::Remove(Collider* c) {
    c->registeredIn_ = nullptr;
    impl_->Remove(c);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    auto hits = impl_->Cast(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    return impl_->Cast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    return impl_->Overlap(center, radius, layerMask, triggers);
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::contactCount() const { return static_cast<int>(impl_->contacts.size()); }

}  // namespace platform
