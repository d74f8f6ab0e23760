/*
 * Finds pairs of proxies whose enlarged boxes overlap, with one btDbvt tree per layer, and answers
 * ray and box queries from the same trees. createProxy and setAabb file a leaf and look for
 * partners at once through Pair, while pairs that came apart wait for the next
 * calculateOverlappingPairs. PairCache records each new pair in both proxies' partner lists and
 * counts, so that destroyProxy can end a proxy's pairs by lookup. The changed_ and moved_ flags
 * tell the next pass which trees to tidy and whether pairs need checking.
 */
#include "platform/physics/LayeredBroadphase.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <LinearMath/btAabbUtil2.h>

namespace platform {

namespace {

// Volumes are filed this much larger than the shape, and reach ahead along their motion, so a
// steady mover is not re-filed every step.
constexpr btScalar kMargin = btScalar(0.05);
constexpr btScalar kStepsAhead = btScalar(4);
constexpr btScalar kFarJump = btScalar(2);

// The cast holds because the proxies in these trees and pairs come from createProxy, which makes
// them as Proxy.
LayeredBroadphase::Proxy* AsProxy(btBroadphaseProxy* p) { return static_cast<LayeredBroadphase::Proxy*>(p); }

struct PairWith : btDbvt::ICollide {
    LayeredBroadphase::Proxy* self;
    btOverlappingPairCache* cache;
    PairWith(LayeredBroadphase::Proxy* p, btOverlappingPairCache* c) : self(p), cache(c) {}
    void Process(const btDbvtNode* n) override {
        auto* other = static_cast<LayeredBroadphase::Proxy*>(n->data);
        // A proxy whose layer meets itself finds its own leaf in the walk.
        if (other != self) cache->addOverlappingPair(self, other);
    }
};

struct ToAabbCallback : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit ToAabbCallback(btBroadphaseAabbCallback& c) : callback(c) {}
    // The callback's bool result is dropped, so a callback cannot end the walk early.
    void Process(const btDbvtNode* n) override { callback.process(static_cast<const btBroadphaseProxy*>(n->data)); }
};

// Pairs whose filed volumes no longer overlap end.
struct DropApart : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        const auto* a = static_cast<const LayeredBroadphase::Proxy*>(pair.m_pProxy0);
        const auto* b = static_cast<const LayeredBroadphase::Proxy*>(pair.m_pProxy1);
        // Returning true makes the cache remove the pair. The filed volumes are compared, not the
        // tight boxes, so a pair survives small gaps and does not flicker.
        return !Intersect(a->leaf->volume, b->leaf->volume);
    }
};

}  // namespace

btBroadphasePair* LayeredBroadphase::PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // The base call also returns for a pair it already holds or one the filter refuses. Growth of
    // the total is what marks a new pair, so a repeated find leaves the counts alone.
    if (getNumOverlappingPairs() > before) {
        for (auto [p, other] : {std::pair{AsProxy(proxy0), AsProxy(proxy1)}, std::pair{AsProxy(proxy1), AsProxy(proxy0)}}) {
            ++p->pairs;
            p->partners.push_back(other);
            // With 3 live pairs the list is compacted once it passes 2 * 3 + 8 = 14 entries. That
            // cuts it back to one entry per live pair, so the cost of sorting is spread over many
            // additions.
            if (p->partners.size() > 2 * static_cast<size_t>(p->pairs) + 8) Compact(p);
        }
    }
    return pair;
}

void LayeredBroadphase::PairCache::Compact(Proxy* p) {
    auto& list = p->partners;
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    // Stale pointers can still be looked up, because proxies are recycled and not freed while the
    // broadphase lives.
    std::erase_if(list, [this, p](Proxy* other) { return findPair(p, other) == nullptr; });
}

void* LayeredBroadphase::PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                                          btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // Counts fall only when a pair really went. The partner lists keep their entries, which become
    // stale and are weeded out by Compact.
    if (getNumOverlappingPairs() < before) {
        --AsProxy(proxy0)->pairs;
        --AsProxy(proxy1)->pairs;
    }
    return info;
}

void LayeredBroadphase::PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The pairs stay filed; just their cached collision data is released. findPair skips stale
    // partners, and a repeated one finds nothing left to release.
    for (Proxy* partner : AsProxy(proxy)->partners)
        if (btBroadphasePair* pair = findPair(proxy, partner)) cleanOverlappingPair(*pair, dispatcher);
}

void LayeredBroadphase::PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                                        btDispatcher* dispatcher) {
    Proxy* p = AsProxy(proxy);
    // removeOverlappingPair does not touch the partner lists, so this loop may walk one while
    // removing. It lowers p->pairs each time a pair goes, and at 0 the remaining entries must be
    // stale and need no lookup.
    for (Proxy* partner : p->partners)
        if (p->pairs > 0) removeOverlappingPair(p, partner, dispatcher);
    p->partners.clear();
}

LayeredBroadphase::LayeredBroadphase() : cache_(std::make_unique<PairCache>()) {}

LayeredBroadphase::~LayeredBroadphase() = default;

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
    Proxy* p;
    // A recycled proxy comes back with its partner list already cleared by destroyProxy.
    if (!free_.empty()) {
        p = free_.back();
        free_.pop_back();
    } else {
        proxies_.push_back(std::make_unique<Proxy>());
        p = proxies_.back().get();
    }
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    // A recycled proxy gets a new id too, since Bullet's pair cache hashes and orders pairs by it.
    p->m_uniqueId = ++nextId_;
    (void)shapeType;
    // The group is a layer index here, not a bit. Layer 5 goes into tree 5; an index outside 0..31
    // goes into tree 0 and looks for partners in every tree.
    const bool known = collisionFilterGroup >= 0 && collisionFilterGroup < kLayers;
    p->tree = known ? collisionFilterGroup : 0;
    p->meets = known ? static_cast<std::uint32_t>(collisionFilterMask) : ~0u;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    volume.Expand(btVector3(kMargin, kMargin, kMargin));
    p->leaf = trees_[static_cast<size_t>(p->tree)].insert(volume, p);
    changed_ |= 1u << p->tree;
    Pair(p, volume);
    return p;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Proxy* p = AsProxy(proxy);
    trees_[static_cast<size_t>(p->tree)].remove(p->leaf);
    changed_ |= 1u << p->tree;
    p->leaf = nullptr;
    // No pair may outlive its proxy's leaf: DropApart reads the leaf of both sides, and this one
    // is now null.
    cache_->removeOverlappingPairsContainingProxy(p, dispatcher);
    p->m_clientObject = nullptr;
    free_.push_back(p);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
    Proxy* p = AsProxy(proxy);
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Ahead along the motion by the half size, or by a few steps of a fast mover's motion (a
    // jump farther than kFarJump is a teleport and reaches nowhere ahead).
    const btVector3 delta = aabbMin - p->m_aabbMin;
    // Both the motion and the half size come from the previous box, so the stored box must not be
    // overwritten before they are taken.
    btVector3 ahead = (p->m_aabbMax - p->m_aabbMin) / 2;
    for (int i = 0; i < 3; ++i) {
        const btScalar step = btFabs(delta[i]);
        // Judged per axis. A box 1 wide moving -0.5 along x has a half size of 0.5 and a reach of
        // 0.5 * 4 = 2, so it is filed 2 ahead towards negative x. A jump of 3 keeps the half size.
        if (step <= kFarJump) ahead[i] = btMax(ahead[i], step * kStepsAhead);
        if (delta[i] < 0) ahead[i] = -ahead[i];
    }
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    // update returns false while the new box still fits in the filed volume, and then nothing else
    // is done. Otherwise it widens the box by the margin and the reach and files it again.
    if (trees_[static_cast<size_t>(p->tree)].update(p->leaf, volume, ahead, kMargin)) {
        moved_ = true;
        changed_ |= 1u << p->tree;
        // Searching with the whole filed volume is what allows later moves inside it to skip the
        // search.
        Pair(p, p->leaf->volume);
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    // The tight box as last set, without the margin or reach of the filed volume.
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::Pair(Proxy* p, const btDbvtVolume& volume) {
    PairWith with(p, cache_.get());
    for (int layer = 0; layer < kLayers; ++layer) {
        const btDbvt& tree = trees_[static_cast<size_t>(layer)];
        // Just p's own mask is read here: meets = 0b101 opens trees 0 and 2. If the masks were
        // one-sided, the pair would be found only when the side holding the bit is filed.
        if (tree.empty() || !((p->meets >> layer) & 1u)) continue;
        tree.collideTV(tree.m_root, volume, with);
    }
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    struct ToRayCallback : btDbvt::ICollide {
        btBroadphaseRayCallback& callback;
        explicit ToRayCallback(btBroadphaseRayCallback& c) : callback(c) {}
        void Process(const btDbvtNode* n) override { callback.process(static_cast<const btBroadphaseProxy*>(n->data)); }
    } forward(rayCallback);
    for (const btDbvt& tree : trees_) {
        if (tree.empty()) continue;
        // rayStack_ is scratch memory shared by the ray tests, so a callback must not cast another
        // ray through this broadphase.
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                             rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, forward);
    }
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                std::uint32_t layers) {
    struct ToRayCallback : btDbvt::ICollide {
        btBroadphaseRayCallback& callback;
        explicit ToRayCallback(btBroadphaseRayCallback& c) : callback(c) {}
        void Process(const btDbvtNode* n) override { callback.process(static_cast<const btBroadphaseProxy*>(n->data)); }
    } forward(rayCallback);
    const btVector3 zero(0, 0, 0);
    // Each round takes the lowest set bit and clears it: 0b1010 visits tree 1, then tree 3.
    for (; layers != 0; layers &= layers - 1) {
        const btDbvt& tree = trees_[static_cast<size_t>(__builtin_ctz(layers))];
        if (tree.empty()) continue;
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                             rayCallback.m_lambda_max, zero, zero, rayStack_, forward);
    }
}

void LayeredBroadphase::rayTestNearest(NearestRay& ray, std::uint32_t layers) {
    // The node test of btDbvt's own ray walk (lambda in [0, length]), so a leaf is met exactly
    // when the full walk meets it.
    auto enters = [&ray](const btDbvtNode* n, btScalar& entry) {
        const btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
        return btRayAabb2(*ray.from, ray.inverse, ray.signs, bounds, entry, btScalar(0), ray.length);
    };
    nearStack_.clear();
    for (; layers != 0; layers &= layers - 1) {
        const btDbvt& tree = trees_[static_cast<size_t>(__builtin_ctz(layers))];
        btScalar entry;
        // Roots are stacked in layer order, not by distance, so nearer-first holds within a tree
        // and not between trees.
        if (!tree.empty() && enters(tree.m_root, entry)) nearStack_.emplace_back(tree.m_root, entry);
    }
    while (!nearStack_.empty()) {
        const auto [node, entry] = nearStack_.back();
        nearStack_.pop_back();
        // Checked on leaving the stack, because a leaf visited since the node was pushed may have
        // lowered the reach. A node entered exactly at the reach is still opened.
        if (entry > ray.reach) continue;
        if (node->isleaf()) {
            ray.Visit(static_cast<const btBroadphaseProxy*>(node->data));
            continue;
        }
        btScalar e0, e1;
        const bool in0 = enters(node->childs[0], e0), in1 = enters(node->childs[1], e1);
        // The nearer child on top, so its hits shorten the reach before the other is opened.
        if (in0 && in1) {
            // With e0 = 3 and e1 = 7, child 0 is opened first; if a hit there lowers the reach to
            // 5, child 1 is dropped unopened.
            if (e0 <= e1) {
                nearStack_.emplace_back(node->childs[1], e1);
                nearStack_.emplace_back(node->childs[0], e0);
            } else {
                nearStack_.emplace_back(node->childs[0], e0);
                nearStack_.emplace_back(node->childs[1], e1);
            }
        } else if (in0) {
            nearStack_.emplace_back(node->childs[0], e0);
        } else if (in1) {
            nearStack_.emplace_back(node->childs[1], e1);
        }
    }
}

// Matches against filed volumes, so the callback can receive proxies whose tight box lies outside
// the query.
void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    ToAabbCallback forward(callback);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (const btDbvt& tree : trees_)
        if (!tree.empty()) tree.collideTV(tree.m_root, volume, forward);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (; changed_ != 0; changed_ &= changed_ - 1) {
        btDbvt& tree = trees_[static_cast<size_t>(__builtin_ctz(changed_))];
        // A few incremental passes per step keep a tree in shape without a full rebuild: 250
        // leaves get 1 + 2 = 3 passes.
        if (!tree.empty()) tree.optimizeIncremental(1 + tree.m_leaves / 100);
    }
    // Pairs come apart only when a leaf is filed anew; a destroyed proxy has already ended its
    // own.
    if (!moved_) return;
    moved_ = false;
    DropApart apart;
    cache_->processAllOverlappingPairs(&apart, dispatcher);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    aabbMax = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    bool any = false;
    for (const btDbvt& tree : trees_) {
        if (tree.empty()) continue;
        const btVector3 lo = tree.m_root->volume.Mins(), hi = tree.m_root->volume.Maxs();
        // The first tree replaces the unbounded default, which would swallow any merge. With no
        // proxies the unbounded box is returned.
        if (!any) {
            aabbMin = lo;
            aabbMax = hi;
            any = true;
        } else {
            aabbMin.setMin(lo);
            aabbMax.setMax(hi);
        }
    }
}

}  // namespace platform
