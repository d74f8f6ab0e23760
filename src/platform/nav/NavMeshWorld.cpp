#include "platform/nav/NavMeshWorld.hpp"

// [SECTION] build: Recast per tile into tile-cache layers, Detour tiles from those
// [SECTION] obstacles: tile-cache cuts, re-planning agents after a change
// [SECTION] agents: crowd membership, destinations, per-frame update
// [SECTION] queries: mesh ray and nearest point

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include "platform/core/Component.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshObstacle.hpp"

namespace platform {

namespace {

constexpr int kMaxPath = 256;
constexpr int kMaxLayersPerTile = 8;
constexpr unsigned short kWalkFlag = 1;
constexpr float kArrive = 0.05f;          // closer than this to the destination counts as there
constexpr float kTeleport = 2.0f;         // a transform moved further than this re-places the agent
constexpr float kMaxAgentRadius = 2.0f;   // crowd placement searches 2x this around an agent
constexpr float kSourceTolerance = 0.1f;  // how far off the mesh a ray's source may start
constexpr int kFirstCrowd = 32;
constexpr float kNearOrigin = 1000.0f;     // coordinates whose float rounding stays far under a millimetre           // crowd slots at first; more as agents come
constexpr int kBuildThreads = 4;          // threads a big mesh build rasterizes its tiles on
constexpr int kTilesPerThread = 16;       // fewer tiles than this per thread: not worth one

// The layers are kept as they are: rooms are small and memory is not the constraint.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

struct WalkFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkFlag : 0;
    }
};

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }
void Put(float* out, const Vector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

float PathLength(const Vector3& from, const float* pts, int n) {
    float sum = 0;
    Vector3 prev = from;
    for (int i = 0; i < n; ++i) {
        Vector3 p = V(pts + i * 3);
        sum += math::Distance(prev, p);
        prev = p;
    }
    return sum;
}

// Baked tiles. A level's tiles depend only on its geometry and the build settings, so they
// are kept in the World's cache folder under a hash of both and read back at the next build
// of the same level instead of being rasterized again. The build bakes the shipped levels into
// the packaged folder the same way (qm_bake_navmesh), so a first launch builds none of them. The file: a header (magic, format,
// the key again, the tile grid), then per tile its layers (size, bytes), then a checksum of
// everything before it. A file that does not read back whole is ignored and built again.
// Format 2 adds, after the layers, the finished mesh tile each layer made (size, bytes; size 0
// for none), in the order the build makes them, so a baked level is not built from its layers
// again at each load.
constexpr std::uint32_t kBakeMagic = 0x4b42514du;  // "MQBK"
// Format 3: the checksum reads 8 bytes at a time.
constexpr std::uint32_t kBakeFormat = 3;

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

// Two independent hashes of the build's whole input.
// The baked file's checksum, a word at a time: the file runs to megabytes, and a hash of
// one byte at a time cost more than the rest of reading it.
std::uint64_t FileCheck(const char* data, size_t n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    auto mix = [&](std::uint64_t w) {
        h ^= w;
        h *= 0x9fb21c651e98df25ull;
        h ^= h >> 32;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, data + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, data + i, n - i);
    mix(tail);
    return h;
}

std::pair<std::uint64_t, std::uint64_t> BakeKey(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    Fnv a, b;
    b.h = 0x84222325cbf29ce4ull;
    auto both = [&](const void* data, size_t n) {
        a.Bytes(data, n);
        b.Bytes(data, n);
        b.h = (b.h << 7) | (b.h >> 57);
    };
    auto value = [&](const auto& v) { both(&v, sizeof v); };
    value(kBakeFormat);
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight}) value(f);
    value(s.tileSize);
    value(g.vertices().size());
    both(g.vertices().data(), g.vertices().size() * sizeof(float));
    value(g.indices().size());
    both(g.indices().data(), g.indices().size() * sizeof(int));
    for (bool w : g.walkable()) value(static_cast<unsigned char>(w));
    value(g.solids().size());
    for (const auto& box : g.solids()) {
        for (float f : {box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z, box.rotation.w,
                        box.rotation.x, box.rotation.y, box.rotation.z})
            value(f);
    }
    return {a.h, b.h};
}

}  // namespace

struct NavMeshWorld::Impl {
    World* world;
    NavMeshBuildSettings settings;
    rcContext ctx{false};
    dtTileCacheAlloc alloc;
    PlainCompressor comp;
    WalkFlags proc;
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    std::string bakeFolder;  // where baked tiles are kept; empty: always rasterized
    std::string packagedFolder;  // tiles baked at build time for the shipped levels (read only)
    std::vector<NavMeshAgent*> agents;      // registration order
    std::vector<NavMeshObstacle*> obstacles;
    std::vector<NavMeshAgent*> pending;     // inactive agents whose destination is not worked out yet

    // Recent end-point queries: a chasing crowd asks for the same target many times a frame,
    // and again every frame while the target stands. An answer holds until the mesh changes
    // (a build or a re-cut bumps meshVersion); the inputs must match bit for bit.
    struct EndPoint {
        enum Kind { None, Clear, Destination } kind = None;
        float in[5] = {};  // position, radius, search distance
        std::uint64_t version = 0;
        bool ok = false;
        NavMeshHit hit;
        dtPolyRef ref = 0;
    };
    static constexpr int kRecent = 8;
    mutable EndPoint recent[kRecent];
    mutable int nextRecent = 0;
    std::uint64_t meshVersion = 1;

    const EndPoint* Recall(EndPoint::Kind kind, const float (&in)[5]) const {
        for (const EndPoint& e : recent)
            if (e.kind == kind && e.version == meshVersion && std::memcmp(e.in, in, sizeof in) == 0) return &e;
        return nullptr;
    }
    EndPoint& Remember(EndPoint::Kind kind, const float (&in)[5]) const {
        EndPoint& e = recent[nextRecent];
        nextRecent = (nextRecent + 1) % kRecent;
        e.kind = kind;
        std::memcpy(e.in, in, sizeof in);
        e.version = meshVersion;
        return e;
    }

    // Recent Clear answers (see Clear).
    struct Cleared {
        std::uint64_t version = 0;
        dtPolyRef ref = 0, outRef = 0;
        Vector3 at{0, 0, 0}, inward{0, 0, 0}, out{0, 0, 0};
        float radius = 0;
        bool usedInward = false;
    };
    static constexpr int kCleared = 16;
    mutable Cleared cleared[kCleared];
    mutable int nextCleared = 0;

    // Bit for bit: a cached answer holds only for exactly the same input.
    static bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    explicit Impl(World& w) : world(&w) {
        if (!w.app().temporaryCachePath.empty())
            bakeFolder = (std::filesystem::path(w.app().temporaryCachePath) / "navmesh").string();
        if (!w.app().streamingAssetsPath.empty())
            packagedFolder = (std::filesystem::path(w.app().streamingAssetsPath) / "navmesh").string();
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }
    ~Impl() { Free(); }

    // Works out one waiting destination (see NavMeshAgent::pendingIn_).
    void Resolve(NavMeshAgent* a) const {
        NavMeshHit hit;
        a->destination_ = SampleClear(a->pendingTarget_, a->pendingRadius_, hit, 1000.0f) ? hit.position : a->pendingTarget_;
        a->pendingIn_ = nullptr;
    }
    // Before the mesh changes, every waiting destination is worked out on the mesh it was sent on.
    void ResolveAll() {
        for (NavMeshAgent* a : pending) Resolve(a);
        pending.clear();
    }

    void Free() {
        ResolveAll();
        ++meshVersion;
        for (NavMeshAgent* a : agents) a->crowdIndex_ = -1;
        for (NavMeshObstacle* o : obstacles) {
            o->carved_ = false;
            o->ref_ = 0;
        }
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        crowdCapacity = 0;
        query = nullptr;
        cache = nullptr;
        mesh = nullptr;
    }

    // [SECTION] build

    bool Build(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
        if (g.empty()) {
            world->Log(LogLevel::Error, "navigation mesh: the geometry has no triangles");
            return false;
        }
        if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || s.tileSize > 255 || !(s.agentRadius >= 0)) {
            world->Log(LogLevel::Error, "navigation mesh: cell size, cell height and tile size (8..255) must be positive");
            return false;
        }
        Free();
        settings = s;
        Vector3 bmin = g.boundsMin(), bmax = g.boundsMax();
        bmax.y += s.agentHeight;
        const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
        const int tw = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
        const int th = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));

        // Triangle areas by slope, either winding.
        const std::vector<float>& verts = g.vertices();
        const std::vector<int>& tris = g.indices();
        const int nt = static_cast<int>(tris.size() / 3);
        std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
        const float minUp = std::cos(s.agentMaxSlope * math::kDeg2Rad);
        for (int i = 0; i < nt; ++i) {
            if (!g.walkable()[static_cast<size_t>(i)]) continue;
            Vector3 a = V(&verts[static_cast<size_t>(tris[static_cast<size_t>(i * 3)]) * 3]);
            Vector3 b = V(&verts[static_cast<size_t>(tris[static_cast<size_t>(i * 3 + 1)]) * 3]);
            Vector3 c = V(&verts[static_cast<size_t>(tris[static_cast<size_t>(i * 3 + 2)]) * 3]);
            Vector3 n = math::Normalized(glm::cross(b - a, c - a));
            if (std::fabs(n.y) > minUp) areas[static_cast<size_t>(i)] = RC_WALKABLE_AREA;
        }

        dtTileCacheParams tcp{};
        Put(tcp.orig, bmin);
        tcp.cs = s.cellSize;
        tcp.ch = s.cellHeight;
        tcp.width = s.tileSize;
        tcp.height = s.tileSize;
        tcp.walkableHeight = s.agentHeight;
        tcp.walkableRadius = s.agentRadius;
        tcp.walkableClimb = s.agentMaxClimb;
        tcp.maxSimplificationError = 1.3f;
        tcp.maxTiles = tw * th * kMaxLayersPerTile;
        tcp.maxObstacles = std::max(1, s.maxObstacles);
        cache = dtAllocTileCache();
        if (!cache || dtStatusFailed(cache->init(&tcp, &alloc, &comp, &proc))) return Fail("tile cache");

        int tileBits = 1;
        while ((1 << tileBits) < tw * th * kMaxLayersPerTile && tileBits < 14) ++tileBits;
        dtNavMeshParams nmp{};
        Put(nmp.orig, bmin);
        nmp.tileWidth = tileWorld;
        nmp.tileHeight = tileWorld;
        nmp.maxTiles = 1 << tileBits;
        nmp.maxPolys = 1 << (22 - tileBits);
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(&nmp))) return Fail("mesh");
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, 4096))) return Fail("query");

        // Each triangle's bounds, once: a tile rasterizes only the triangles that reach it.
        std::vector<float> triBounds(static_cast<size_t>(nt) * 6);
        for (int i = 0; i < nt; ++i) {
            float* b = &triBounds[static_cast<size_t>(i) * 6];
            const float* v0 = &verts[static_cast<size_t>(tris[static_cast<size_t>(i * 3)]) * 3];
            dtVcopy(b, v0);
            dtVcopy(b + 3, v0);
            for (int k = 1; k < 3; ++k) {
                const float* v = &verts[static_cast<size_t>(tris[static_cast<size_t>(i * 3 + k)]) * 3];
                dtVmin(b, v);
                dtVmax(b + 3, v);
            }
        }
        // Tiles are rasterized apart from one another, on a few threads for a big level, and
        // go into the cache in tile order: the same cache, whatever the thread count.
        const int tiles = tw * th;
        std::vector<TileLayers> built(static_cast<size_t>(tiles));
        std::vector<std::pair<unsigned char*, int>> meshTiles;
        const auto key = BakeKey(g, s);
        // The cache first (it is what this install made), then the tiles packaged with the levels.
        const bool cached = ReadBaked(bakeFolder, key, tw, th, built, meshTiles);
        const bool baked = cached || ReadBaked(packagedFolder, key, tw, th, built, meshTiles);
        world->Log(LogLevel::Debug, fmt::format("navigation mesh: {}x{} tiles {}", tw, th,
                                                cached ? "from the cache" : baked ? "packaged" : "built"));
        const auto rasterize = [&](rcContext& context, TileInput& input, int i) {
            TileLayers& out = built[static_cast<size_t>(i)];
            out.ok = RasterizeTile(context, verts, tris, areas, triBounds, g.solids(), input, bmin, bmax, i % tw, i / tw, out);
        };
        const int threads = std::clamp(tiles / kTilesPerThread, 1,
                                       std::min(kBuildThreads, static_cast<int>(std::thread::hardware_concurrency())));
        if (baked) {
        } else if (threads <= 1) {
            TileInput input;
            for (int i = 0; i < tiles; ++i) rasterize(ctx, input, i);
        } else {
            std::atomic<int> next{0};
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t)
                pool.emplace_back([&] {
                    rcContext context(false);
                    TileInput input;
                    for (int i = next++; i < tiles; i = next++) rasterize(context, input, i);
                });
            for (std::thread& t : pool) t.join();
        }
        bool tilesOk = true;
        for (TileLayers& tile : built) {
            tilesOk = tilesOk && tile.ok;
            for (const auto& [data, size] : tile.layers)
                if (!tilesOk || dtStatusFailed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    dtFree(data);
                    tilesOk = false;
                }
        }
        if (!tilesOk) {
            FreeMeshTiles(meshTiles);
            return Fail("tile");
        }
        if (!baked || !AddBakedMeshTiles(tw, th, meshTiles))
            for (int ty = 0; ty < th; ++ty)
                for (int tx = 0; tx < tw; ++tx) cache->buildNavMeshTilesAt(tx, ty, mesh);
        if (!baked) WriteBaked(key, tw, th, built);

        if (!MakeCrowd(std::min(std::max(1, s.maxAgents), kFirstCrowd))) return Fail("crowd");

        for (NavMeshObstacle* o : obstacles) o->dirty_ = true;
        UpdateObstacles();
        ++meshVersion;
        for (NavMeshAgent* a : agents) Place(a, a->transform()->position());
        return true;
    }

    // The crowd steps every slot it has, used or not: it starts small and doubles as agents
    // come, up to the build's maxAgents.
    bool MakeCrowd(int capacity) {
        dtCrowd* made = dtAllocCrowd();
        if (!made || !made->init(capacity, kMaxAgentRadius, mesh)) {
            dtFreeCrowd(made);
            return false;
        }
        dtObstacleAvoidanceParams oa = *made->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 7;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 3;
        made->setObstacleAvoidanceParams(0, &oa);
        dtFreeCrowd(crowd);
        crowd = made;
        crowdCapacity = capacity;
        atRest = false;
        return true;
    }

    // A full crowd makes room: a crowd of twice the slots takes every agent again where it
    // stands, each heading again for its destination.
    bool GrowCrowd() {
        const int capacity = std::min(std::max(1, settings.maxAgents), crowdCapacity * 2);
        if (capacity <= crowdCapacity) return false;
        std::vector<NavMeshAgent*> moved;
        for (NavMeshAgent* a : agents)
            if (a->crowdIndex_ >= 0) moved.push_back(a);
        if (!MakeCrowd(capacity)) return false;
        for (NavMeshAgent* a : moved) {
            const bool had = a->hasPath_;
            const Vector3 dest = a->destination_;
            a->crowdIndex_ = -1;
            Place(a, a->transform()->position());
            if (had && a->crowdIndex_ >= 0) SetDestination(a, dest);
        }
        return true;
    }

    bool Fail(const char* what) {
        world->Log(LogLevel::Error, fmt::format("navigation mesh: building the {} failed", what));
        Free();
        return false;
    }

    // A box's faces leave the floor under a wide box walkable, roofed too high to matter: an
    // island inside it. Each cell whose centre lies within a blocking box gets one blocking span
    // from the box's bottom to its top, which swallows the floor there.
    void FillSolids(rcContext& rc, const std::vector<NavMeshGeometry::SolidBox>& solids, const rcConfig& cfg,
                    rcHeightfield& hf) {
        for (const NavMeshGeometry::SolidBox& box : solids) {
            const Vector3 h = box.size * 0.5f;
            const Quaternion inverse = glm::inverse(box.rotation);
            // The box's reach in the world: its corners turned.
            Vector3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                const Vector3 c = box.center + box.rotation * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                                                      (i & 4) ? h.z : -h.z);
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
            const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - cfg.bmin[0]) / cfg.cs)));
            const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((hi.x - cfg.bmin[0]) / cfg.cs)));
            const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - cfg.bmin[2]) / cfg.cs)));
            const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((hi.z - cfg.bmin[2]) / cfg.cs)));
            const float spanLimit = static_cast<float>(RC_SPAN_MAX_HEIGHT);
            const float ymin = std::clamp(std::floor((lo.y - cfg.bmin[1]) / cfg.ch), 0.0f, spanLimit);
            const float ymax = std::clamp(std::ceil((hi.y - cfg.bmin[1]) / cfg.ch), 0.0f, spanLimit);
            if (ymax <= ymin) continue;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const Vector3 cell(cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs, box.center.y,
                                       cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs);
                    const Vector3 local = inverse * (cell - box.center);
                    if (std::fabs(local.x) > h.x || std::fabs(local.z) > h.z) continue;
                    rcAddSpan(&rc, hf, x, z, static_cast<unsigned short>(ymin), static_cast<unsigned short>(ymax),
                              RC_NULL_AREA, cfg.walkableClimb);
                }
        }
    }

    // The triangles of one tile, kept between tiles so the build allocates them once.
    struct TileInput {
        std::vector<int> tris;
        std::vector<unsigned char> areas;
    };

    // The cache layers of one tile, made apart from the cache (their data is the cache's
    // once added, else freed).
    struct TileLayers {
        std::vector<std::pair<unsigned char*, int>> layers;
        bool ok = true;
    };

    static std::filesystem::path BakedPath(const std::string& folder, const std::pair<std::uint64_t, std::uint64_t>& key) {
        return std::filesystem::path(folder) / fmt::format("{:016x}{:016x}.tiles", key.first, key.second);
    }

    // The layers of every tile from the baked file of this input; false (nothing kept) when
    // there is none or it does not read back whole.
    static void FreeMeshTiles(std::vector<std::pair<unsigned char*, int>>& meshTiles) {
        for (auto& [data, size] : meshTiles) dtFree(data);
        meshTiles.clear();
    }

    // The cache's layers at a tile location, in the order buildNavMeshTilesAt takes them.
    int LayersAt(int tx, int ty, dtCompressedTileRef* refs) const {
        return cache->getTilesAt(tx, ty, refs, kMaxLayersPerTile);
    }

    // The baked mesh tiles added as buildNavMeshTilesAt would add the tiles it makes from the
    // layers (the same tiles, in the same order, so the mesh gives the same refs and links);
    // false, with nothing added, when they do not match the cache's layers one for one.
    bool AddBakedMeshTiles(int tw, int th, std::vector<std::pair<unsigned char*, int>>& meshTiles) {
        size_t layers = 0;
        dtCompressedTileRef refs[kMaxLayersPerTile];
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) layers += static_cast<size_t>(LayersAt(tx, ty, refs));
        if (layers != meshTiles.size()) {
            FreeMeshTiles(meshTiles);
            return false;
        }
        size_t next = 0;
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) {
                const int n = LayersAt(tx, ty, refs);
                for (int i = 0; i < n; ++i) {
                    const dtTileCacheLayerHeader* header = cache->getTileByRef(refs[i])->header;
                    auto [data, size] = meshTiles[next];
                    meshTiles[next++] = {nullptr, 0};
                    mesh->removeTile(mesh->getTileRefAt(header->tx, header->ty, header->tlayer), nullptr, nullptr);
                    if (data && dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
                }
            }
        meshTiles.clear();
        return true;
    }

    bool ReadBaked(const std::string& folder, const std::pair<std::uint64_t, std::uint64_t>& key, int tw, int th,
                   std::vector<TileLayers>& out, std::vector<std::pair<unsigned char*, int>>& meshTilesOut) {
        if (folder.empty()) return false;
        std::ifstream in(BakedPath(folder, key), std::ios::binary | std::ios::ate);
        if (!in) return false;
        // One read of the whole file (a character at a time costs more than the tiles' build).
        const std::streamoff length = in.tellg();
        if (length < 0) return false;
        std::string bytes(static_cast<size_t>(length), '\0');
        in.seekg(0);
        if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.peek() != std::char_traits<char>::eof())
            return false;
        size_t at = 0;
        auto take = [&](void* to, size_t n) {
            if (bytes.size() - at < n) return false;
            std::memcpy(to, bytes.data() + at, n);
            at += n;
            return true;
        };
        std::uint32_t magic = 0, format = 0;
        std::uint64_t k1 = 0, k2 = 0;
        std::int32_t w = 0, h = 0;
        if (!take(&magic, 4) || !take(&format, 4) || !take(&k1, 8) || !take(&k2, 8) || !take(&w, 4) || !take(&h, 4) ||
            magic != kBakeMagic || format != kBakeFormat || k1 != key.first || k2 != key.second || w != tw || h != th)
            return false;
        std::vector<TileLayers> tiles(static_cast<size_t>(tw) * static_cast<size_t>(th));
        std::vector<std::pair<unsigned char*, int>> meshTiles;
        size_t layerCount = 0;
        auto freeAll = [&] {
            for (TileLayers& t : tiles)
                for (auto& [data, size] : t.layers) dtFree(data);
            FreeMeshTiles(meshTiles);
        };
        for (TileLayers& t : tiles) {
            std::int32_t count = 0;
            if (!take(&count, 4) || count < 0 || count > kMaxLayersPerTile) return freeAll(), false;
            for (std::int32_t i = 0; i < count; ++i) {
                std::int32_t size = 0;
                if (!take(&size, 4) || size <= 0 || static_cast<size_t>(size) > bytes.size() - at) return freeAll(), false;
                auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
                if (!data) return freeAll(), false;
                take(data, static_cast<size_t>(size));
                t.layers.emplace_back(data, size);
                ++layerCount;
            }
        }
        for (size_t i = 0; i < layerCount; ++i) {
            std::int32_t size = 0;
            if (!take(&size, 4) || size < 0 || static_cast<size_t>(size) > bytes.size() - at) return freeAll(), false;
            unsigned char* data = nullptr;
            if (size > 0) {
                data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
                if (!data) return freeAll(), false;
                take(data, static_cast<size_t>(size));
            }
            meshTiles.emplace_back(data, size);
        }
        const std::uint64_t sum = FileCheck(bytes.data(), at);
        std::uint64_t check = 0;
        if (!take(&check, 8) || check != sum || at != bytes.size()) return freeAll(), false;
        out = std::move(tiles);
        meshTilesOut = std::move(meshTiles);
        return true;
    }

    // Keeps the layers for the next build of this input; a failure only costs that build.
    void WriteBaked(const std::pair<std::uint64_t, std::uint64_t>& key, int tw, int th,
                    const std::vector<TileLayers>& tiles) const {
        if (bakeFolder.empty()) return;
        std::string bytes;
        auto put = [&](const void* from, size_t n) { bytes.append(static_cast<const char*>(from), n); };
        for (const TileLayers& t : tiles)
            if (!t.ok) return;
        const std::int32_t w = tw, h = th;
        put(&kBakeMagic, 4);
        put(&kBakeFormat, 4);
        put(&key.first, 8);
        put(&key.second, 8);
        put(&w, 4);
        put(&h, 4);
        for (const TileLayers& t : tiles) {
            const auto count = static_cast<std::int32_t>(t.layers.size());
            put(&count, 4);
            for (const auto& [data, size] : t.layers) {
                const std::int32_t n = size;
                put(&n, 4);
                put(data, static_cast<size_t>(size));
            }
        }
        // The mesh tiles as the build made them, before any obstacle or flag change.
        dtCompressedTileRef refs[kMaxLayersPerTile];
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) {
                const int n = LayersAt(tx, ty, refs);
                for (int i = 0; i < n; ++i) {
                    const dtTileCacheLayerHeader* header = cache->getTileByRef(refs[i])->header;
                    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTileAt(header->tx, header->ty,
                                                                                          header->tlayer);
                    const std::int32_t size = tile && tile->header ? tile->dataSize : 0;
                    put(&size, 4);
                    if (size > 0) put(tile->data, static_cast<size_t>(size));
                }
            }
        const std::uint64_t sum = FileCheck(bytes.data(), bytes.size());
        put(&sum, 8);
        std::error_code ec;
        std::filesystem::create_directories(bakeFolder, ec);
        const std::filesystem::path path = BakedPath(bakeFolder, key);
        // Written aside and moved in place, so a reader never meets half a file.
        const std::filesystem::path part = path.string() + fmt::format(".{}.part", static_cast<const void*>(this));
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            if (!out) return;
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                out.close();
                std::filesystem::remove(part, ec);
                return;
            }
        }
        std::filesystem::rename(part, path, ec);
        if (ec) std::filesystem::remove(part, ec);
    }


    bool RasterizeTile(rcContext& rc, const std::vector<float>& verts, const std::vector<int>& tris,
                       const std::vector<unsigned char>& areas, const std::vector<float>& triBounds,
                       const std::vector<NavMeshGeometry::SolidBox>& solids,
                       TileInput& input, const Vector3& bmin, const Vector3& bmax, int tx, int ty,
                       TileLayers& out) {
        const NavMeshBuildSettings& s = settings;
        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
        cfg.tileSize = s.tileSize;
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
        const float border = static_cast<float>(cfg.borderSize) * s.cellSize;
        cfg.bmin[0] = bmin.x + static_cast<float>(tx) * tileWorld - border;
        cfg.bmin[1] = bmin.y;
        cfg.bmin[2] = bmin.z + static_cast<float>(ty) * tileWorld - border;
        cfg.bmax[0] = bmin.x + static_cast<float>(tx + 1) * tileWorld + border;
        cfg.bmax[1] = bmax.y;
        cfg.bmax[2] = bmin.z + static_cast<float>(ty + 1) * tileWorld + border;

        // The rasterizer skips a triangle whose bounds miss the tile's (the same test): handing
        // it only the others builds the same tile, and a tile that no walkable triangle reaches
        // has no walkable span, so no layer at all.
        input.tris.clear();
        input.areas.clear();
        bool walkable = false;
        const int nt = static_cast<int>(areas.size());
        for (int i = 0; i < nt; ++i) {
            const float* b = &triBounds[static_cast<size_t>(i) * 6];
            bool overlap = true;
            for (int k = 0; k < 3; ++k)
                if (cfg.bmin[k] > b[3 + k] || cfg.bmax[k] < b[k]) overlap = false;
            if (!overlap) continue;
            input.tris.insert(input.tris.end(), tris.begin() + i * 3, tris.begin() + i * 3 + 3);
            input.areas.push_back(areas[static_cast<size_t>(i)]);
            walkable = walkable || areas[static_cast<size_t>(i)] != RC_NULL_AREA;
        }
        if (!walkable) return true;

        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
        bool ok = solid && chf && lset &&
                  rcCreateHeightfield(&rc, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
                  rcRasterizeTriangles(&rc, verts.data(), static_cast<int>(verts.size() / 3), input.tris.data(),
                                       input.areas.data(), static_cast<int>(input.areas.size()), *solid,
                                       cfg.walkableClimb);
        if (ok) FillSolids(rc, solids, cfg, *solid);
        if (ok) {
            rcFilterLowHangingWalkableObstacles(&rc, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&rc, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&rc, cfg.walkableHeight, *solid);
            ok = rcBuildCompactHeightfield(&rc, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
                 rcErodeWalkableArea(&rc, cfg.walkableRadius, *chf) &&
                 rcBuildHeightfieldLayers(&rc, *chf, cfg.borderSize, cfg.walkableHeight, *lset);
        }
        for (int i = 0; ok && i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data,
                                                     &size))) {
                ok = false;
                break;
            }
            out.layers.emplace_back(data, size);
        }
        rcFreeHeightfieldLayerSet(lset);
        rcFreeCompactHeightfield(chf);
        rcFreeHeightField(solid);
        return ok;
    }

    // [SECTION] obstacles

    // Cuts, re-cuts or lifts obstacles as their state asks; true when the mesh changed.
    bool UpdateObstacles() {
        if (!cache) return false;
        bool changed = false;
        for (NavMeshObstacle* o : obstacles) {
            const Transform* t = o->transform();
            bool want = o->carving_;
            if (o->carved_ && !o->dirty_ && want) {
                bool moved = math::Distance(t->position(), o->carvedAt_) > o->moveThreshold_ ||
                             math::Angle(t->rotation(), o->carvedRotation_) > 1.0f;
                if (!moved) continue;
            } else if (!o->dirty_ && o->carved_ == want) {
                continue;
            }
            if (o->carved_ || want) ResolveAll();
            if (o->carved_) {
                cache->removeObstacle(o->ref_);
                o->carved_ = false;
                o->ref_ = 0;
                changed = true;
            }
            o->dirty_ = false;
            if (want) {
                Cut(o);
                changed = true;
            }
        }
        if (!changed) return false;
        bool upToDate = false;
        for (int i = 0; i < 256 && !upToDate; ++i) cache->update(0, mesh, &upToDate);
        ++meshVersion;
        return true;
    }

    void Cut(NavMeshObstacle* o) {
        const Transform* t = o->transform();
        Vector3 scale = glm::abs(t->lossyScale());
        Vector3 c = t->TransformPoint(o->center_);
        // Reach a little below the volume so a blocker resting on the floor cuts it.
        const float sink = settings.agentMaxClimb;
        dtObstacleRef ref = 0;
        dtStatus st;
        if (o->shape_ == NavMeshObstacleShape::Box) {
            Vector3 half = o->size_ * scale * 0.5f;
            c.y -= sink * 0.5f;
            half.y += sink * 0.5f;
            Vector3 fwd = t->rotation() * math::kForward;
            float yaw = std::atan2(fwd.x, fwd.z);
            float hc[3], he[3];
            Put(hc, c);
            Put(he, half);
            // Detour turns boxes the other way about y than our left-handed transforms.
            st = cache->addBoxObstacle(hc, he, -yaw, &ref);
        } else {
            float r = o->radius_ * std::max(scale.x, scale.z);
            float h = o->height_ * scale.y;
            float base[3];
            Put(base, c - Vector3(0, h * 0.5f + sink, 0));
            h += sink;
            st = cache->addObstacle(base, r, h, &ref);
        }
        if (dtStatusFailed(st)) {
            world->Log(LogLevel::Warning, "navigation obstacle: the obstacle table is full; it does not cut the mesh");
            return;
        }
        o->ref_ = ref;
        o->carved_ = true;
        o->carvedAt_ = t->position();
        o->carvedRotation_ = t->rotation();
    }

    // After the mesh changed, every path is planned again to its destination.
    void Replan() {
        for (NavMeshAgent* a : agents)
            if (a->crowdIndex_ >= 0 && a->hasPath_) SetDestination(a, a->destination_);
    }

    // [SECTION] agents

    dtCrowdAgentParams Params(const NavMeshAgent* a) const {
        dtCrowdAgentParams p{};
        p.radius = std::min(a->radius_, kMaxAgentRadius);
        p.height = a->height_;
        p.maxAcceleration = a->acceleration_;
        bool halt = a->isStopped_ || a->arrived_ || a->speed_ <= 0;
        p.maxSpeed = halt ? 0.0f : a->speed_;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        if (!halt) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 0;
        p.separationWeight = 2.0f;
        return p;
    }

    // An agent that has never had a target (as placed, or since ResetPath) keeps no desired
    // velocity and no desired speed, and the crowd leaves both so through its step. Avoidance
    // then samples velocities scaled by that speed round that velocity: every sample, and so
    // its answer, is zero, which is also what the crowd takes without avoidance. Skipping it
    // spares the sampling for the many agents that stand and wait.
    static bool Still(const dtCrowdAgent* ag) {
        static constexpr float kZero[3] = {0, 0, 0};
        return ag->targetState == DT_CROWDAGENT_TARGET_NONE && std::memcmp(ag->dvel, kZero, sizeof ag->dvel) == 0 &&
               std::memcmp(&ag->desiredSpeed, kZero, sizeof ag->desiredSpeed) == 0;
    }

    void Place(NavMeshAgent* a, const Vector3& at) {
        if (!crowd) return;
        atRest = false;
        if (a->crowdIndex_ >= 0) crowd->removeAgent(a->crowdIndex_);
        a->crowdIndex_ = -1;
        a->hasPath_ = a->pathPending_ = a->arrived_ = false;
        a->remaining_ = 0;
        a->velocity_ = Vector3(0);
        float p[3];
        Put(p, at);
        dtCrowdAgentParams params = Params(a);
        int idx = crowd->addAgent(p, &params);
        if (idx < 0 && GrowCrowd()) idx = crowd->addAgent(p, &params);
        if (idx < 0) {
            world->Log(LogLevel::Warning, "navigation agent: the crowd is full; the agent does not move");
            return;
        }
        a->crowdIndex_ = idx;
        const dtCrowdAgent* ag = crowd->getAgent(idx);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;  // off the mesh; stays where it is
        WritePose(a, ag, 0);
    }

    void WritePose(NavMeshAgent* a, const dtCrowdAgent* ag, float dt) {
        Transform* t = a->transform();
        if (a->updatePosition_) t->SetPosition(V(ag->npos));
        a->lastWritten_ = t->position();
        a->velocity_ = V(ag->vel);
        Vector3 flat(a->velocity_.x, 0, a->velocity_.z);
        if (a->updateRotation_ && dt > 0 && math::Magnitude(flat) > 0.05f) {
            Quaternion target = math::LookRotation(flat);
            t->SetRotation(math::RotateTowards(t->rotation(), target, a->angularSpeed_ * dt));
        }
    }

    bool OnMesh(const NavMeshAgent* a) const {
        if (!crowd || a->crowdIndex_ < 0) return false;
        const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
        return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
    }

    bool Nearest(const Vector3& p, dtPolyRef& ref, Vector3& out) const {
        static const float kExtents[][3] = {{1, 2, 1}, {5, 5, 5}, {25, 25, 25}, {200, 100, 200}};
        float c[3], pt[3];
        Put(c, p);
        for (const auto& ext : kExtents) {
            ref = 0;
            if (dtStatusSucceed(query->findNearestPoly(c, ext, &filter, &ref, pt)) && ref) {
                out = V(pt);
                return true;
            }
        }
        return false;
    }

    // How far the mesh point is from the nearest edge of the walkable area (up to `limit`),
    // with the direction away from it when that edge is not right at the point.
    float Clearance(dtPolyRef ref, const Vector3& at, float limit, Vector3* away = nullptr) const {
        float c[3], d = 0;
        Put(c, at);
        // With no edge within the limit Detour leaves the wall point as it was given and makes
        // the normal from it: both start defined (the caller has its answer from d then).
        float wall[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
        if (dtStatusFailed(query->findDistanceToWall(ref, c, limit, &filter, &d, wall, normal))) return 0;
        if (away) *away = d > 1e-3f ? V(normal) : Vector3(0);
        return d;
    }

    // Walks from a mesh point towards `to` over the surface; false when it cannot.
    // `edge`, when given, tells whether the walk stopped short of `to` with its whole way in
    // hand: then it stopped on an edge of the walkable area, in the polygon it names.
    bool Walk(dtPolyRef& ref, Vector3& at, const Vector3& to, bool* edge = nullptr) const {
        float c[3], t[3], result[3];
        Put(c, at);
        Put(t, to);
        constexpr int kVisits = 32;
        dtPolyRef visited[kVisits];
        int n = 0;
        const dtStatus st = query->moveAlongSurface(ref, c, t, &filter, result, visited, &n, kVisits);
        if (dtStatusFailed(st) || n == 0) return false;
        if (edge) *edge = n < kVisits && !dtStatusDetail(st, DT_BUFFER_TOO_SMALL) && (result[0] != t[0] || result[2] != t[2]);
        ref = visited[n - 1];
        float h = result[1];
        if (dtStatusSucceed(query->getPolyHeight(ref, result, &h))) result[1] = h;
        at = V(result);
        return true;
    }

    // Moves a mesh point away from the edges of the walkable area until an agent of `radius`
    // fits there (the mesh already keeps its build radius from walls). `from` is where the
    // query started: off the mesh, the way back onto it leads away from the edge. Where the
    // area is narrower, the point ends as clear as the search finds it.
    // Different targets often snap to the same mesh point (a chasing crowd, a target beyond an
    // edge): the answer is kept per point and radius until the mesh changes. `from` counts
    // only through the inward direction, and that only when the point touches an edge.
    void Clear(dtPolyRef& ref, Vector3& at, float radius, const Vector3& from) const {
        const float need = radius - settings.agentRadius;
        if (!(need > 1e-3f)) return;
        Vector3 inward = at - from;
        inward.y = 0;
        inward = math::Magnitude(inward) > 0.01f ? math::Normalized(inward) : Vector3(0);
        for (const Cleared& c : cleared)
            if (c.version == meshVersion && c.ref == ref && c.radius == radius && Same(c.at, at) &&
                (!c.usedInward || Same(c.inward, inward))) {
                ref = c.outRef;
                at = c.out;
                return;
            }
        Cleared& c = cleared[nextCleared];
        nextCleared = (nextCleared + 1) % kCleared;
        c.version = meshVersion;
        c.ref = ref;
        c.at = at;
        c.radius = radius;
        c.inward = inward;
        c.usedInward = ClearNow(ref, at, need, inward);
        c.outRef = ref;
        c.out = at;
    }

    // True when the inward direction was needed.
    bool ClearNow(dtPolyRef& ref, Vector3& at, float need, Vector3 inward) const {
        const float tolerance = settings.cellSize * 0.5f, limit = need + 0.05f;
        bool usedInward = false;
        // The clearance last measured, and where: the ring search starts from it when the
        // walk away from the edges ends without moving.
        float lastD = -1;
        dtPolyRef lastRef = 0;
        Vector3 lastAt;
        for (int i = 0; i < 8; ++i) {
            Vector3 away;
            float d = Clearance(ref, at, limit, &away);
            lastD = d;
            lastRef = ref;
            lastAt = at;
            if (d >= need - tolerance) return usedInward;
            if (math::Magnitude(away) < 0.5f) {
                usedInward = usedInward || i == 0;
                away = inward;
            }
            if (math::Magnitude(away) < 0.5f) break;
            Vector3 before = at;
            if (!Walk(ref, at, at + away * (need - d + 0.02f)) || math::Distance(before, at) < 1e-3f) break;
            inward = Vector3(0);
        }
        // Rings round the point: the nearest spot that is clear enough, else the clearest.
        const dtPolyRef startRef = ref;
        const Vector3 start = at;
        float best = lastD >= 0 && lastRef == ref && Same(lastAt, at) ? lastD : Clearance(ref, at, limit);
        for (int ring = 1; ring <= 8 && best < need - tolerance; ++ring) {
            const float r = need * 0.25f * static_cast<float>(ring);
            for (int k = 0; k < 16; ++k) {
                float a = static_cast<float>(k) * (math::kPi / 8);
                dtPolyRef cref = startRef;
                Vector3 cand = start;
                bool edge = false;
                if (!Walk(cref, cand, start + Vector3(std::cos(a), 0, std::sin(a)) * r, &edge)) continue;
                // A walk stopped at once ends at the start, whose clearance best already holds.
                if (cref == startRef && Same(cand, start)) continue;
                // One stopped on an edge has no clearance there (its distance to that edge is
                // rounding, well under 1e-3 this near the origin), so it cannot beat best.
                if (edge && std::fabs(cand.x) < kNearOrigin && std::fabs(cand.z) < kNearOrigin) continue;
                float d = Clearance(cref, cand, limit);
                if (d > best + 1e-3f) {
                    best = d;
                    ref = cref;
                    at = cand;
                }
            }
        }
        return usedInward;
    }

    // The polygon nearest to p within maxDistance on each axis, and the point on it; none
    // (and hit cleared) without a mesh or a polygon in reach.
    bool NearestPoly(const Vector3& p, NavMeshHit& hit, float maxDistance, dtPolyRef& ref, float pt[3]) const {
        hit = NavMeshHit{};
        ref = 0;
        if (!query || !(maxDistance > 0)) return false;
        float c[3];
        Put(c, p);
        // The search box grows from near the point: a box as wide as maxDistance visits every
        // tile under it, which for the usual "anywhere" distance is the whole mesh. A polygon
        // found farther than the box's half size may have a nearer one outside: one more query
        // with a box of that distance settles it.
        for (float e = std::min(2.0f, maxDistance);; e = std::min(e * 4, maxDistance)) {
            float ext[3] = {e, e, e};
            ref = 0;
            query->findNearestPoly(c, ext, &filter, &ref, pt);
            if (ref) {
                const float d = math::Distance(p, V(pt));
                if (d > e && e < maxDistance) {
                    const float wide = std::min(d, maxDistance);
                    float ext2[3] = {wide, wide, wide};
                    dtPolyRef better = 0;
                    float bpt[3];
                    query->findNearestPoly(c, ext2, &filter, &better, bpt);
                    if (better) {
                        ref = better;
                        dtVcopy(pt, bpt);
                    }
                }
                return true;
            }
            if (e >= maxDistance) return false;
        }
    }

    bool SampleClear(const Vector3& p, float radius, NavMeshHit& hit, float maxDistance) const {
        const float in[5] = {p.x, p.y, p.z, radius, maxDistance};
        if (const EndPoint* e = Recall(EndPoint::Clear, in)) {
            hit = e->hit;
            return e->ok;
        }
        EndPoint& e = Remember(EndPoint::Clear, in);
        e.ok = SampleClearNow(p, radius, hit, maxDistance);
        e.hit = hit;
        return e.ok;
    }

    bool SampleClearNow(const Vector3& p, float radius, NavMeshHit& hit, float maxDistance) const {
        dtPolyRef ref = 0;
        float pt[3];
        if (!NearestPoly(p, hit, maxDistance, ref, pt)) return false;
        Vector3 at = V(pt);
        Clear(ref, at, radius, p);
        float d = math::Distance(p, at);
        if (d > maxDistance) return false;
        hit.hit = true;
        hit.position = at;
        hit.distance = d;
        return true;
    }

    // Where an agent of `radius` heading for `target` ends: the nearest mesh point, cleared
    // of the edges for its size.
    bool DestinationPoint(const Vector3& target, float radius, dtPolyRef& ref, Vector3& at) const {
        const float in[5] = {target.x, target.y, target.z, radius, 0};
        if (const EndPoint* e = Recall(EndPoint::Destination, in)) {
            ref = e->ref;
            at = e->hit.position;
            return e->ok;
        }
        EndPoint& e = Remember(EndPoint::Destination, in);
        e.ok = Nearest(target, ref, at);
        // A wider agent than the mesh was built for stops where it fits.
        if (e.ok) Clear(ref, at, radius, target);
        e.ref = ref;
        e.hit.position = at;
        return e.ok;
    }

    bool Path(const Vector3& source, const Vector3& target, std::vector<Vector3>& corners) const {
        corners.clear();
        if (!query) return false;
        dtPolyRef startRef = 0, endRef = 0;
        Vector3 startPt, endPt;
        if (!Nearest(source, startRef, startPt) || !Nearest(target, endRef, endPt)) return false;
        dtPolyRef path[kMaxPath];
        int n = 0;
        float start[3], end[3];
        Put(start, startPt);
        Put(end, endPt);
        if (dtStatusFailed(query->findPath(startRef, endRef, start, end, &filter, path, &n, kMaxPath)) || n <= 0)
            return false;
        float dest[3];
        dtVcopy(dest, end);
        if (path[n - 1] != endRef) query->closestPointOnPoly(path[n - 1], end, dest, nullptr);
        float straight[kMaxPath * 3];
        int ns = 0;
        query->findStraightPath(start, dest, path, n, straight, nullptr, nullptr, &ns, kMaxPath);
        for (int i = 0; i < ns; ++i) corners.push_back(V(&straight[i * 3]));
        return !corners.empty();
    }

    bool SetDestination(NavMeshAgent* a, const Vector3& target) {
        atRest = false;
        a->destination_ = target;
        if (!query) return false;
        dtPolyRef endRef = 0;
        Vector3 endPt;
        if (!DestinationPoint(target, a->radius_, endRef, endPt)) return false;
        a->destination_ = endPt;
        if (!OnMesh(a)) return false;
        dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
        if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), &filter)) {
            // Its tile was just rebuilt: find the agent's polygon again.
            dtPolyRef ref = 0;
            float pt[3];
            const float ext[3] = {kMaxAgentRadius, kMaxAgentRadius, kMaxAgentRadius};
            query->findNearestPoly(ag->npos, ext, &filter, &ref, pt);
            if (!ref) return false;
            ag->corridor.reset(ref, pt);
            dtVcopy(ag->npos, pt);
        }
        dtPolyRef path[kMaxPath];
        int n = 0;
        float end[3];
        Put(end, endPt);
        query->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, &filter, path, &n, kMaxPath);
        if (n <= 0) return false;
        dtPolyRef last = path[n - 1];
        float dest[3];
        dtVcopy(dest, end);
        if (last != endRef) query->closestPointOnPoly(last, end, dest, nullptr);
        float straight[kMaxPath * 3];
        int ns = 0;
        query->findStraightPath(ag->npos, dest, path, n, straight, nullptr, nullptr, &ns, kMaxPath);
        if (!crowd->requestMoveTarget(a->crowdIndex_, last, dest)) return false;
        a->destination_ = V(dest);
        a->remaining_ = PathLength(V(ag->npos), straight, ns);
        a->hasPath_ = true;
        a->pathPending_ = true;
        a->arrived_ = a->remaining_ <= std::max(a->stoppingDistance_, kArrive);
        if (a->arrived_ && a->remaining_ <= kArrive) a->remaining_ = 0;
        dtCrowdAgentParams params = Params(a);
        crowd->updateAgentParameters(a->crowdIndex_, &params);
        return true;
    }

    void ResetPath(NavMeshAgent* a) {
        atRest = false;
        if (crowd && a->crowdIndex_ >= 0) crowd->resetMoveTarget(a->crowdIndex_);
        a->hasPath_ = a->pathPending_ = a->arrived_ = false;
        a->remaining_ = 0;
    }

    float Remaining(const dtCrowdAgent* ag) const {
        Vector3 from = V(ag->npos);
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            return PathLength(from, ag->cornerVerts, ag->ncorners);
        if (ag->ncorners == 0) return math::Distance(from, V(ag->targetPos));
        float straight[kMaxPath * 3];
        int ns = 0;
        query->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(), ag->corridor.getPathCount(), straight,
                                nullptr, nullptr, &ns, kMaxPath);
        return PathLength(from, straight, ns);
    }

    void Update(float dt) {
        if (!crowd) return;
        if (UpdateObstacles()) Replan();
        if (!(dt > 0)) return;
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) {
                Place(a, a->transform()->position());
                continue;
            }
            dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
            Vector3 now = a->transform()->position();
            float moved = math::Distance(now, a->lastWritten_);
            if (moved > 1e-4f) {
                atRest = false;
                if (moved > kTeleport || ag->state != DT_CROWDAGENT_STATE_WALKING) {
                    bool had = a->hasPath_;
                    Vector3 dest = a->destination_;
                    Place(a, now);
                    if (a->crowdIndex_ < 0) continue;
                    if (had) SetDestination(a, dest);
                } else {
                    float p[3];
                    Put(p, now);
                    // A small move keeps the local boundary: the crowd queries it again once the
                    // agent is past its own update distance, as for the crowd's own moves.
                    ag->corridor.movePosition(p, query, &filter);
                    dtVcopy(ag->npos, ag->corridor.getPos());
                }
            }
            dtCrowdAgentParams params = Params(a);
            if (Still(crowd->getAgent(a->crowdIndex_))) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
            crowd->updateAgentParameters(a->crowdIndex_, &params);
        }
        StepCrowd(dt);
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            WritePose(a, ag, dt);
            if (!a->hasPath_) continue;
            switch (ag->targetState) {
                case DT_CROWDAGENT_TARGET_REQUESTING:
                case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
                case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                    a->pathPending_ = true;
                    continue;
                case DT_CROWDAGENT_TARGET_FAILED:
                case DT_CROWDAGENT_TARGET_NONE:
                    a->pathPending_ = false;
                    a->hasPath_ = false;
                    a->remaining_ = 0;
                    continue;
                default:
                    break;
            }
            a->pathPending_ = false;
            a->remaining_ = Remaining(ag);
            a->arrived_ = a->remaining_ <= std::max(a->stoppingDistance_, kArrive);
            if (a->remaining_ <= kArrive) a->remaining_ = 0;
        }
    }

    // A crowd at rest: every agent still (see Still), without velocity, walking. When a step
    // of such a crowd gave every agent back exactly its input (position, corridor), the next
    // step, given the same input, gives the same again; so while nothing changes (the same
    // agents in the same slots with the same positions, corridors and parameters, the same
    // mesh, and local boundaries the crowd would keep, checked as it checks them), the
    // agents sit the step out. The step itself still runs, for the crowd's path queue.
    struct Input {
        int slot = -1;
        dtPolyRef first = 0;
        float npos[3] = {};
        float cpos[3] = {};
        dtCrowdAgentParams params{};
    };
    std::vector<Input> restInputs;  // in registration order
    bool atRest = false;
    std::uint64_t restVersion = 0;

    static bool Same3(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }
    static bool Resting(const dtCrowdAgent* ag) {
        static constexpr float kZero[3] = {0, 0, 0};
        return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING && Still(ag) && Same3(ag->vel, kZero);
    }
    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
               a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
               a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
               a.queryFilterType == b.queryFilterType && a.userData == b.userData;
    }

    bool StaysAtRest() {
        if (!atRest || restVersion != meshVersion) return false;
        size_t k = 0;
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) continue;
            if (k >= restInputs.size()) return false;
            const Input& in = restInputs[k++];
            dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
            if (in.slot != a->crowdIndex_ || !Resting(ag) || ag->corridor.getFirstPoly() != in.first ||
                !Same3(ag->npos, in.npos) || !Same3(ag->corridor.getPos(), in.cpos) || !SameParams(ag->params, in.params))
                return false;
            const float updateThr = ag->params.collisionQueryRange * 0.25f;
            if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr) ||
                !ag->boundary.isValid(query, crowd->getFilter(ag->params.queryFilterType)))
                return false;
        }
        return k == restInputs.size();
    }

    void StepCrowd(float dt) {
        if (StaysAtRest()) {
            for (NavMeshAgent* a : agents)
                if (a->crowdIndex_ >= 0) crowd->getEditableAgent(a->crowdIndex_)->active = false;
            crowd->update(dt, nullptr);
            for (NavMeshAgent* a : agents)
                if (a->crowdIndex_ >= 0) crowd->getEditableAgent(a->crowdIndex_)->active = true;
            return;
        }
        restInputs.clear();
        bool still = true;
        for (NavMeshAgent* a : agents) {
            if (a->crowdIndex_ < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
            still = still && Resting(ag) && Same3(ag->corridor.getPos(), ag->npos);
            if (!still) break;
            Input in;
            in.slot = a->crowdIndex_;
            in.first = ag->corridor.getFirstPoly();
            dtVcopy(in.npos, ag->npos);
            dtVcopy(in.cpos, ag->corridor.getPos());
            in.params = ag->params;
            restInputs.push_back(in);
        }
        crowd->update(dt, nullptr);
        atRest = still && !restInputs.empty();
        restVersion = meshVersion;
        for (const Input& in : restInputs) {
            if (!atRest) break;
            const dtCrowdAgent* ag = crowd->getAgent(in.slot);
            atRest = Resting(ag) && ag->corridor.getFirstPoly() == in.first && Same3(ag->npos, in.npos) &&
                     Same3(ag->corridor.getPos(), in.cpos);
        }
    }

    // [SECTION] queries

    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const {
        hit = NavMeshHit{};
        if (!query) {
            hit.hit = true;
            hit.position = source;
            return true;
        }
        float c[3], ext[3], start[3];
        Put(c, Vector3(source.x, (source.y + target.y) * 0.5f, source.z));
        ext[0] = ext[2] = kSourceTolerance;
        ext[1] = std::fabs(source.y - target.y) * 0.5f + settings.agentHeight;
        dtPolyRef ref = 0;
        query->findNearestPoly(c, ext, &filter, &ref, start);
        if (!ref) {
            hit.hit = true;
            hit.position = source;
            return true;
        }
        float end[3], t = 0, normal[3] = {0, 0, 0};
        Put(end, target);
        dtPolyRef path[kMaxPath];
        int n = 0;
        query->raycast(ref, start, end, &filter, &t, normal, path, &n, kMaxPath);
        Vector3 s = V(start);
        if (t == FLT_MAX || t >= 1.0f) {
            hit.position = target;
            hit.distance = math::Distance(s, target);
            return false;
        }
        hit.hit = true;
        hit.position = s + (target - s) * t;
        hit.distance = math::Distance(s, hit.position);
        hit.normal = V(normal);
        return true;
    }

    bool SamplePosition(const Vector3& p, NavMeshHit& hit, float maxDistance) const {
        dtPolyRef ref = 0;
        float pt[3];
        if (!NearestPoly(p, hit, maxDistance, ref, pt)) return false;
        float d = math::Distance(p, V(pt));
        if (d > maxDistance) return false;
        hit.hit = true;
        hit.position = V(pt);
        hit.distance = d;
        return true;
    }
};

NavMeshWorld::NavMeshWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavMeshWorld::~NavMeshWorld() {
    impl_->ResolveAll();
    for (NavMeshAgent* a : impl_->agents) a->registeredIn_ = nullptr;
    for (NavMeshObstacle* o : impl_->obstacles) o->registeredIn_ = nullptr;
}

void NavMeshWorld::OnPhase(Phase phase) {
    if (phase == Phase::AfterUpdate) impl_->Update(impl_->world->time().deltaTime);
}

bool NavMeshWorld::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    return impl_->Build(geometry, settings);
}
bool NavMeshWorld::hasMesh() const { return impl_->mesh != nullptr; }
const NavMeshBuildSettings& NavMeshWorld::settings() const { return impl_->settings; }

bool NavMeshWorld::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const {
    return impl_->Raycast(source, target, hit);
}
bool NavMeshWorld::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) const {
    return impl_->SamplePosition(position, hit, maxDistance);
}
bool NavMeshWorld::SampleClearPosition(const Vector3& position, float radius, NavMeshHit& hit,
                                       float maxDistance) const {
    return impl_->SampleClear(position, radius, hit, maxDistance);
}
bool NavMeshWorld::CalculatePath(const Vector3& source, const Vector3& target, std::vector<Vector3>& corners) const {
    return impl_->Path(source, target, corners);
}
void NavMeshWorld::Update(float dt) { impl_->Update(dt); }
int NavMeshWorld::agentCount() const { return static_cast<int>(impl_->agents.size()); }
int NavMeshWorld::carvedObstacleCount() const {
    return static_cast<int>(std::count_if(impl_->obstacles.begin(), impl_->obstacles.end(),
                                          [](const NavMeshObstacle* o) { return o->carved_; }));
}

void NavMeshWorld::AddAgent(NavMeshAgent* a) {
    a->registeredIn_ = this;
    impl_->agents.push_back(a);
    a->destination_ = a->transform()->position();
    impl_->Place(a, a->transform()->position());
}

void NavMeshWorld::RemoveAgent(NavMeshAgent* a) {
    if (impl_->crowd && a->crowdIndex_ >= 0) impl_->crowd->removeAgent(a->crowdIndex_);
    impl_->atRest = false;
    a->crowdIndex_ = -1;
    a->hasPath_ = a->pathPending_ = a->arrived_ = false;
    a->remaining_ = 0;
    a->velocity_ = Vector3(0);
    a->registeredIn_ = nullptr;
    std::erase(impl_->agents, a);
}

bool NavMeshWorld::SetDestination(NavMeshAgent* a, const Vector3& target) { return impl_->SetDestination(a, target); }
void NavMeshWorld::ResetPath(NavMeshAgent* a) { impl_->ResetPath(a); }

bool NavMeshWorld::Warp(NavMeshAgent* a, const Vector3& position) {
    impl_->Place(a, position);
    a->destination_ = a->transform()->position();
    return impl_->OnMesh(a);
}

bool NavMeshWorld::IsOnMesh(const NavMeshAgent* a) const { return impl_->OnMesh(a); }

void NavMeshWorld::AddPending(NavMeshAgent* a) {
    a->pendingIn_ = this;
    impl_->pending.push_back(a);
}

void NavMeshWorld::DropPending(NavMeshAgent* a) {
    a->pendingIn_ = nullptr;
    std::erase(impl_->pending, a);
}

void NavMeshWorld::ResolvePending(const NavMeshAgent* a) {
    NavMeshAgent* agent = const_cast<NavMeshAgent*>(a);
    impl_->Resolve(agent);
    std::erase(impl_->pending, agent);
}

void NavMeshWorld::AddObstacle(NavMeshObstacle* o) {
    o->registeredIn_ = this;
    o->dirty_ = true;
    impl_->obstacles.push_back(o);
    if (impl_->UpdateObstacles()) impl_->Replan();
}

void NavMeshWorld::ObstacleChanged() {
    if (impl_->UpdateObstacles()) impl_->Replan();
}

void NavMeshWorld::RemoveObstacle(NavMeshObstacle* o) {
    o->registeredIn_ = nullptr;
    bool was = o->carved_;
    if (was && impl_->cache) impl_->ResolveAll();
    if (was && impl_->cache) impl_->cache->removeObstacle(o->ref_);
    o->carved_ = false;
    o->ref_ = 0;
    std::erase(impl_->obstacles, o);
    if (was && impl_->cache) {
        bool upToDate = false;
        for (int i = 0; i < 256 && !upToDate; ++i) impl_->cache->update(0, impl_->mesh, &upToDate);
        ++impl_->meshVersion;
        impl_->Replan();
    }
}

}  // namespace platform
