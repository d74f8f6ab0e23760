#pragma once
// The physics world's broadphase: one bounding volume tree per layer. A proxy that moved out
// of its filed volume looks for new pairs only in the trees of the layers its own layer meets,
// so a crowd of one layer that never pairs with itself (a volley of projectiles) costs nothing
// among itself however dense it is. A proxy's layer and the layers it meets are given when it
// is created (as its filter group and mask); a change of either re-creates it.
//
// Pairs are filed when the filed volumes first overlap and dropped when they no longer do, at
// the next calculateOverlappingPairs, before the narrow phase. The pair cache's filter decides
// every candidate.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace platform {

class LayeredBroadphase : public btBroadphaseInterface {
public:
    static constexpr int kLayers = 32;

    LayeredBroadphase();
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    // collisionFilterGroup: the layer (0..31); collisionFilterMask: bit j set when the layer
    // meets layer j.
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    // The same, in the trees of the layers in `layers` only (bit j: layer j's tree).
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 std::uint32_t layers);

    // A ray after its nearest hit: visits the leaves the ray enters within `length`, in the
    // trees of `layers`, nearer subtrees first, and skips a subtree the ray enters only beyond
    // `reach`, which the visitor lowers as it finds hits. A leaf's volume holds its shape with
    // room to spare, so a hit on a shape lies beyond where the ray enters its leaf.
    struct NearestRay {
        const btVector3* from = nullptr;
        btVector3 inverse;     // 1 / direction per axis (BT_LARGE_FLOAT for 0)
        unsigned signs[3]{};   // inverse[i] < 0
        btScalar length = 0;
        btScalar reach = BT_LARGE_FLOAT;
        virtual ~NearestRay() = default;
        virtual void Visit(const btBroadphaseProxy* proxy) = 0;
    };
    void rayTestNearest(NearestRay& ray, std::uint32_t layers);
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return cache_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return cache_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    struct Proxy : btBroadphaseProxy {
        btDbvtNode* leaf = nullptr;
        int tree = 0;
        std::uint32_t meets = ~0u;
        // The proxies it has had a pair with since the list was last compacted: a superset of
        // its pairs (an entry may be stale or repeated; `pairs` counts the real ones).
        std::vector<Proxy*> partners;
        int pairs = 0;
    };

    // Bullet's hashed pair cache, knowing each proxy's pairs: a proxy that leaves ends its own
    // pairs by lookups instead of a pass over every pair of the world.
    class PairCache : public btHashedOverlappingPairCache {
    public:
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
        void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                    btDispatcher* dispatcher) override;
        void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    private:
        // Drops the stale and repeated entries of a proxy's list.
        void Compact(Proxy* p);
    };

private:
    // Files new pairs of `p` with the proxies of the layers it meets whose volumes overlap `volume`.
    void Pair(Proxy* p, const btDbvtVolume& volume);

    std::array<btDbvt, kLayers> trees_;
    // Bit j: tree j gained, lost or re-filed a leaf since it was last optimised. A tree left
    // as it was needs no further passes (its shape changes no answer, only the cost of one).
    std::uint32_t changed_ = 0;
    std::unique_ptr<PairCache> cache_;
    std::vector<std::unique_ptr<Proxy>> proxies_;
    std::vector<Proxy*> free_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    std::vector<std::pair<const btDbvtNode*, btScalar>> nearStack_;  // node, where the ray enters it
    int nextId_ = 0;
    bool moved_ = false;  // a volume changed since the last pass, so pairs may have ended
};

}  // namespace platform
