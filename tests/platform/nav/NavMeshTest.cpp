#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshObstacle.hpp"
#include "platform/nav/NavMeshWorld.hpp"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// A 20 x 20 room with a wall across its middle (x = 0, z from -6 to 6) and, apart from it,
// an island floor no agent can reach.
class NavMeshTest : public ::testing::Test {
protected:
    World w;

    NavMeshTest() {
        NavMeshGeometry g;
        g.AddFloor(-10, -10, 10, 10);
        g.AddBox({0, 1, 0}, {1, 2, 12});
        g.AddFloor(20, -5, 30, 5);
        EXPECT_TRUE(NavMesh::Build(g));
    }

    NavMeshAgent* Agent(Vector3 at) {
        GameObject* go = w.CreateObject("agent");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    // Frames until the agent has arrived (remaining distance 0), at most `limit`.
    int WalkUntilThere(NavMeshAgent* a, int limit, float* maxAbsZ = nullptr) {
        for (int i = 0; i < limit; ++i) {
            w.Step(kFrame);
            if (maxAbsZ) *maxAbsZ = std::max(*maxAbsZ, std::fabs(a->transform()->position().z));
            if (!a->pathPending() && a->remainingDistance() == 0) return i + 1;
        }
        return -1;
    }
};

TEST_F(NavMeshTest, AgentWalksAroundTheWallToItsTarget) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 10.0f + 2.0f) << "the path goes round the wall, not through it";
    w.Step(kFrame);
    EXPECT_FALSE(a->pathPending());
    float maxAbsZ = 0;
    int frames = WalkUntilThere(a, 30 * 20, &maxAbsZ);
    ASSERT_GT(frames, 0) << "never arrived";
    Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.x, 5.0f, 0.1f);
    EXPECT_NEAR(p.z, 0.0f, 0.1f);
    EXPECT_GT(maxAbsZ, 6.0f);
    // About speed 3.5 along a path of about 2 x sqrt(5^2 + 6.5^2) = 16.4.
    EXPECT_GT(frames * kFrame, 16.0f / 3.5f);
    EXPECT_LT(frames * kFrame, 16.0f / 3.5f + 3.0f);
    EXPECT_GT(a->transform()->forward().x, 0.3f) << "turned towards its way";
}

TEST_F(NavMeshTest, DestinationResolvesToTheNearestReachablePoint) {
    NavMeshAgent* a = Agent({-5, 0, 0});
    struct Case {
        const char* what;
        Vector3 target, expected;
    };
    const std::vector<Case> cases = {
        {"beyond the room's corner", {15, 0, -20}, {9.5f, 0, -9.5f}},
        {"on the unreachable island", {25, 0, 0}, {9.5f, 0, 0}},
        {"above the floor", {-5, 1.5f, 5}, {-5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a->SetDestination(c.target);
        Vector3 d = a->destination();
        EXPECT_NEAR(d.x, c.expected.x, 0.3f);
        EXPECT_NEAR(d.y, c.expected.y, 0.2f);
        EXPECT_NEAR(d.z, c.expected.z, 0.3f);
    }
    // The same read-back with the agent switched on just for the query.
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->SetDestination({25, 0, 0});
    EXPECT_NEAR(a->destination().x, 9.5f, 0.3f);
    a->SetEnabled(false);
}

TEST_F(NavMeshTest, ObstaclesSwitchedOnChangeAndBlockPaths) {
    NavMeshAgent* a = Agent({-5, 0, 8});
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    const float open = a->remainingDistance();
    EXPECT_NEAR(open, 10.0f, 0.2f);
    auto rock = [&](Vector3 at) {
        GameObject* go = w.CreateObject("rock");
        go->transform()->SetPosition(at);
        auto* obs = go->AddComponent<NavMeshObstacle>();
        obs->SetSize({1, 2, 3});  // fills a gap between an end of the wall and the room's edge
        return obs;
    };

    NavMeshObstacle* north = rock({0, 1, 8});
    ASSERT_TRUE(north->isCarved());
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    EXPECT_NEAR(a->destination().x, 5.0f, 0.2f);
    EXPECT_GT(a->remainingDistance(), open + 15.0f) << "round by the other end of the wall";

    north->transform()->SetPosition({0, 1, -8});  // re-cut at the next update
    w.Step(kFrame);
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    EXPECT_NEAR(a->remainingDistance(), open, 0.3f);

    NavMeshObstacle* second = rock({0, 1, 8});
    a->SetDestination({5, 0, 8});
    EXPECT_LT(a->destination().x, 0.0f) << "both ways shut: the far side is out of reach";
    EXPECT_EQ(w.Get<NavMeshWorld>().carvedObstacleCount(), 2);

    north->gameObject()->SetActive(false);
    second->SetEnabled(false);
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    EXPECT_NEAR(a->remainingDistance(), open, 0.3f);
    EXPECT_EQ(w.Get<NavMeshWorld>().carvedObstacleCount(), 0);
}

TEST_F(NavMeshTest, RaycastAndSamplePosition) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas)) << "through the wall";
    EXPECT_NEAR(hit.position.x, -1.0f, 0.2f);
    EXPECT_NEAR(hit.distance, 4.0f, 0.2f);
    EXPECT_FALSE(NavMesh::Raycast({-5, 0, 8}, {5, 0, 8}, hit)) << "past the wall's end";
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
    // The probe test of walking enemies: a ray to the point below reports whether there is floor.
    EXPECT_FALSE(NavMesh::Raycast({3, 1, 3}, {3, -4, 3}, hit));
    EXPECT_TRUE(NavMesh::Raycast({15, 1, 3}, {15, -4, 3}, hit));
    EXPECT_TRUE(NavMesh::Raycast({0, 1, 0}, {0, -4, 0}, hit)) << "inside the wall";

    ASSERT_TRUE(NavMesh::SamplePosition({-3, 0.7f, 2}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f);
    EXPECT_NEAR(hit.distance, 0.7f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({15, 0, 0}, hit, 1.0f));
    ASSERT_TRUE(NavMesh::SamplePosition({15, 0, 0}, hit, 6.0f));
    EXPECT_NEAR(hit.position.x, std::fabs(hit.position.x - 9.5f) < 0.3f ? hit.position.x : 20.5f, 0.3f);
}

TEST_F(NavMeshTest, StopWarpResetAndMovedTransforms) {
    NavMeshAgent* a = Agent({-5, 0, -8});
    a->SetStoppingDistance(1.0f);
    ASSERT_TRUE(a->SetDestination({5, 0, -8}));
    for (int i = 0; i < 15; ++i) w.Step(kFrame);
    float x = a->transform()->position().x;
    EXPECT_GT(x, -5.0f + 0.5f);

    a->SetIsStopped(true);
    for (int i = 0; i < 30; ++i) w.Step(kFrame);  // brakes at the acceleration, then holds
    float held = a->transform()->position().x;
    for (int i = 0; i < 15; ++i) w.Step(kFrame);
    EXPECT_NEAR(a->transform()->position().x, held, 1e-4f);
    EXPECT_TRUE(a->hasPath());

    a->SetIsStopped(false);
    int frames = WalkUntilThere(a, 30 * 10);
    ASSERT_LT(frames, 0) << "with a stopping distance the remaining distance stays above 0";
    EXPECT_LE(a->remainingDistance(), 1.0f);
    EXPECT_GT(a->transform()->position().x, 4.0f - 0.05f) << "brakes once within the stopping distance";

    // Game code pushes the object: the agent follows, and the wall's edge still holds it.
    a->transform()->SetPosition({4, 0, -6.5f});
    w.Step(kFrame);
    EXPECT_NEAR(a->transform()->position().z, -6.5f, 0.2f);
    a->transform()->SetPosition({0, 0, -3});  // into the wall: put back beside it
    w.Step(kFrame);
    EXPECT_GT(std::fabs(a->transform()->position().x), 0.9f);

    EXPECT_TRUE(a->Warp({-7, 0, 7}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(a->transform()->position().x, -7.0f, 1e-3f);
    a->SetDestination({-7, 0, 0});
    a->ResetPath();
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    EXPECT_NEAR(a->transform()->position().z, 7.0f, 1e-3f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

}  // namespace

namespace {

// Two runs of the same crowd end in the same places; at time scale 0 nothing moves.
TEST(NavCrowdTest, RunsAreRepeatableAndStopWithTime) {
    auto run = [](float timeScale) {
        World w(WorldOptions{.seed = 3});
        NavMeshGeometry g;
        g.AddFloor(-10, -10, 10, 10);
        g.AddBox({0, 1, 0}, {4, 2, 4});
        NavMesh::Build(g);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 12; ++i) {
            GameObject* go = w.CreateObject("a");
            go->transform()->SetPosition({w.random().Range(-9.0f, 9.0f), 0, w.random().Range(-9.0f, -5.0f)});
            agents.push_back(go->AddComponent<NavMeshAgent>());
            agents.back()->SetDestination({0, 0, 8});
        }
        w.SetTimeScale(timeScale);
        for (int i = 0; i < 60; ++i) w.Step(kFrame);
        std::vector<Vector3> out;
        for (NavMeshAgent* a : agents) out.push_back(a->transform()->position());
        return out;
    };
    std::vector<Vector3> first = run(1), second = run(1), frozen = run(0);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]);
        EXPECT_GT(first[i].z, frozen[i].z + 1.0f) << "agent " << i << " moved towards its goal";
    }
}

}  // namespace

// Where a wider agent fits: the room's walls (x, z = +-10) and the middle wall (x -0.5..0.5,
// z -6..6) keep the mesh 0.5 away; a radius asks for more floor around the point.
TEST_F(NavMeshTest, NearestWalkablePointForARadius) {
    struct Case {
        Vector3 at;
        float radius;
        Vector3 expected;  // within a cell or two
    };
    const std::vector<Case> cases = {
        {{9.9f, 0, 0}, 0.5f, {9.5f, 0, 0}},      // the build radius: the nearest mesh point
        {{9.9f, 0, 0}, 2.0f, {8.0f, 0, 0}},      // pushed off the room's wall
        {{9.9f, 0, 9.9f}, 3.0f, {7.0f, 0, 7.0f}},  // off both walls of a corner
        {{1.2f, 0, 0}, 1.5f, {2.0f, 0, 0}},      // off the middle wall
        {{-3, 0, 4}, 2.0f, {-3, 0, 4}},          // clear already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " r " << c.radius);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SampleClearPosition(c.at, c.radius, hit));
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.2f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.2f);
        // The battle's way of asking: an agent of that radius, enabled, sent there, read back.
        NavMeshAgent* probe = Agent({-5, 0, -8});
        probe->SetRadius(c.radius);
        probe->SetDestination(c.at);
        EXPECT_NEAR(probe->destination().x, c.expected.x, 0.2f);
        EXPECT_NEAR(probe->destination().z, c.expected.z, 0.2f);
        probe->SetEnabled(false);
        probe->SetDestination(c.at);
        EXPECT_NEAR(probe->destination().x, c.expected.x, 0.2f) << "disabled, it reads the same point";
        w.Destroy(probe->gameObject());
        w.Step(1.0f / 60);
    }
}

TEST_F(NavMeshTest, CalculatePathTurnsRoundTheWallAndEndsAtTheReachablePoint) {
    std::vector<Vector3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));
    ASSERT_GE(corners.size(), 3u) << "a corner at the wall's end";
    EXPECT_NEAR(corners.front().x, -5, 0.2f);
    EXPECT_NEAR(corners.back().x, 5, 0.2f);
    const bool roundTheWall = std::any_of(corners.begin(), corners.end(), [](const Vector3& c) { return std::fabs(c.z) > 6; });
    EXPECT_TRUE(roundTheWall);

    // The island cannot be reached: the path ends on the room's floor.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {25, 0, 0}, corners));
    EXPECT_LE(corners.back().x, 10.1f);
}

// The crowd starts with a few slots and makes room as agents come, up to the build's
// maxAgents: every agent stays on the mesh with its destination, the walk goes on, and one
// past the limit is left out.
TEST(NavCrowdTest, CrowdMakesRoomUpToItsLimit) {
    World w;
    NavMeshGeometry g;
    g.AddFloor(-20, -20, 20, 20);
    NavMeshBuildSettings settings;
    settings.maxAgents = 70;
    ASSERT_TRUE(NavMesh::Build(g, settings));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 71; ++i) {
        GameObject* go = w.CreateObject("a");
        go->transform()->SetPosition({-18.0f + static_cast<float>(i % 10) * 2, 0, -18.0f + static_cast<float>(i / 10) * 2});
        agents.push_back(go->AddComponent<NavMeshAgent>());
        if (i < 70) {
            ASSERT_TRUE(agents.back()->SetDestination({agents.back()->transform()->position().x, 0, 18})) << "agent " << i;
        }
        if (i == 20) w.Step(kFrame);  // the first ones are on their way when the crowd grows
    }
    EXPECT_FALSE(agents.back()->isOnNavMesh()) << "one past maxAgents";
    for (int i = 0; i < 30; ++i) w.Step(kFrame);
    for (int i = 0; i < 70; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(agents[static_cast<size_t>(i)]->isOnNavMesh());
        EXPECT_TRUE(agents[static_cast<size_t>(i)]->hasPath());
        EXPECT_NEAR(agents[static_cast<size_t>(i)]->destination().z, 18.0f, 0.6f);
        EXPECT_GT(agents[static_cast<size_t>(i)]->transform()->position().z, -18.0f + static_cast<float>(i / 10) * 2 + 0.5f);
    }
}

// A query asked again gives the same answer, and a new answer once the mesh changes there.
TEST_F(NavMeshTest, RepeatedQueriesFollowTheMesh) {
    NavMeshHit first, again;
    ASSERT_TRUE(NavMesh::SampleClearPosition({5, 0, 8}, 1.0f, first));
    ASSERT_TRUE(NavMesh::SampleClearPosition({5, 0, 8}, 1.0f, again));
    EXPECT_EQ(first.position, again.position);
    NavMeshAgent* a = Agent({-5, 0, 8});
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    EXPECT_NEAR(a->destination().x, 5.0f, 0.2f);

    GameObject* go = w.CreateObject("rock");
    go->transform()->SetPosition({5, 1, 8});
    go->AddComponent<NavMeshObstacle>()->SetSize({4, 2, 4});  // covers the point
    NavMeshHit moved;
    ASSERT_TRUE(NavMesh::SampleClearPosition({5, 0, 8}, 1.0f, moved));
    EXPECT_GT(math::Distance(moved.position, first.position), 1.5f) << "off the rock now";
    ASSERT_TRUE(a->SetDestination({5, 0, 8}));
    EXPECT_GT(math::Distance(a->destination(), Vector3(5, 0, 8)), 1.5f);
}

// A level of many tiles (its tiles rasterized on several threads) builds the same mesh each
// time: paths across it match corner for corner and go round its walls.
TEST(NavBuildTest, ABigLevelBuildsTheSameMeshEachTime) {
    auto corners = [] {
        World w;
        NavMeshGeometry g;
        g.AddFloor(-5, -20, 300, 20);
        for (int i = 1; i < 10; ++i)  // walls across the level, open at alternate ends
            g.AddBox({static_cast<float>(i) * 30, 1, (i % 2 ? 4.0f : -4.0f)}, {1, 2, 32});
        EXPECT_TRUE(NavMesh::Build(g));
        std::vector<Vector3> path;
        EXPECT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {295, 0, 0}, path));
        return path;
    };
    const std::vector<Vector3> first = corners(), second = corners();
    ASSERT_EQ(first, second);
    ASSERT_GE(first.size(), 10u) << "a turn round each wall";
    EXPECT_NEAR(first.back().x, 295.0f, 0.2f);
}

// A box wide enough to leave floor under its middle once the walkable area keeps the agent's
// radius from its sides: the floor under it is covered, so no point inside it is walkable
// and the nearest walkable point lies outside it, whether the box stands square or turned.
TEST(NavSolidBoxTest, NoWalkableFloorInsideAWideBox) {
    for (const float turn : {0.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "turned " << turn);
        World w;
        NavMeshGeometry g;
        g.AddFloor(-10, -10, 10, 10);
        g.AddBox({5, 1.5f, -3}, {2, 3, 2}, math::AngleAxis(turn, math::kUp));
        ASSERT_TRUE(NavMesh::Build(g));
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::Raycast({5, 1, -3}, {5, -4, -3}, hit)) << "no floor below the box's middle";
        for (const Vector3 at : {Vector3(5, 0, -3), Vector3(5.6f, 1.6f, -2.5f)}) {
            ASSERT_TRUE(NavMesh::SamplePosition(at, hit, 5.0f));
            EXPECT_GE(math::Distance(Vector3(hit.position.x, 0, hit.position.z), Vector3(5, 0, -3)), 1.4f)
                << "sampled from " << at.x << "," << at.z << " to " << hit.position.x << "," << hit.position.z;
            ASSERT_TRUE(NavMesh::SampleClearPosition(at, 0.75f, hit));
            EXPECT_GE(math::Distance(Vector3(hit.position.x, 0, hit.position.z), Vector3(5, 0, -3)), 1.4f);
        }
    }
}

namespace {

// The mesh a World with a cache folder bakes: a walk on it, as a path's corners.
std::vector<Vector3> PathOnBakedMesh(const std::filesystem::path& cache, bool* built = nullptr) {
    WorldOptions o;
    o.app.temporaryCachePath = cache.string();
    World w(std::move(o));
    NavMeshGeometry g;
    g.AddFloor(-10, -10, 10, 10);
    g.AddBox({0, 1, 0}, {1, 2, 12});
    const bool ok = w.Get<NavMeshWorld>().Build(g);
    if (built) *built = ok;
    std::vector<Vector3> corners;
    w.Get<NavMeshWorld>().CalculatePath({-5, 0, 0}, {5, 0, 0}, corners);
    return corners;
}

std::vector<std::filesystem::path> BakedFiles(const std::filesystem::path& cache) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cache / "navmesh", ec)) out.push_back(e.path());
    return out;
}

}  // namespace

// A level's tiles are baked at its first build and read back at the next; a damaged or cut
// file is not trusted: the mesh is built again, the same.
TEST(NavMeshBake, TheSecondBuildReadsTheBakedTilesAndADamagedFileIsBuiltAgain) {
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("qm_nav_bake_" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    bool built = false;
    const std::vector<Vector3> first = PathOnBakedMesh(cache, &built);
    ASSERT_TRUE(built);
    ASSERT_GE(first.size(), 3u) << "the path goes round the wall";
    const auto files = BakedFiles(cache);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(PathOnBakedMesh(cache), first);

    const auto size = std::filesystem::file_size(files[0]);
    for (const auto& damage : {std::string("flip"), std::string("cut")}) {
        {
            std::fstream f(files[0], std::ios::in | std::ios::out | std::ios::binary);
            if (damage == "flip") {
                f.seekp(static_cast<std::streamoff>(size / 2));
                f.put('\x5a');
            }
        }
        if (damage == "cut") std::filesystem::resize_file(files[0], size / 3);
        built = false;
        EXPECT_EQ(PathOnBakedMesh(cache, &built), first) << damage;
        EXPECT_TRUE(built) << damage;
        EXPECT_EQ(std::filesystem::file_size(files[0]), size) << damage << ": baked again";
    }
    std::filesystem::remove_all(cache);
}

// Targets beyond a corner snap to the corner's mesh points, the first two to the same one, but
// each comes back in from its own side: a world that has answered the others gives each the answer a fresh world gives,
// for each radius, and a new one once an obstacle changes the mesh there.
TEST(NavClearTest, KeptAnswersFollowTheTargetsSideTheRadiusAndTheMesh) {
    auto room = [](World& w) {
        NavMeshGeometry g;
        g.AddFloor(-10, -10, 10, 10);
        ASSERT_TRUE(NavMesh::Build(g));
        (void)w;
    };
    struct Ask {
        Vector3 at;
        float radius;
    };
    const std::vector<Ask> asks = {{{9.9f, 0, 12}, 2.0f}, {{9.3f, 0, 12}, 2.0f}, {{12, 0, 9.9f}, 2.0f},
                                   {{9.9f, 0, 12}, 3.0f}, {{9.9f, 0, 12}, 2.0f}, {{9.3f, 0, 12}, 2.0f}};
    auto fresh = [&](const Ask& a) {
        World w;
        room(w);
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SampleClearPosition(a.at, a.radius, hit));
        return hit.position;
    };
    std::vector<Vector3> expected;
    for (const Ask& a : asks) expected.push_back(fresh(a));
    EXPECT_NE(expected[0], expected[1]);
    EXPECT_NE(expected[1], expected[2]);
    EXPECT_NE(expected[0], expected[3]);

    World w;
    room(w);
    GameObject* go = w.CreateObject("agent");
    go->transform()->SetPosition({0, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    for (size_t i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE(i);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SampleClearPosition(asks[i].at, asks[i].radius, hit));
        EXPECT_EQ(hit.position, expected[i]);
        // An agent's destination for a target a hair away lands on the same mesh point.
        agent->SetRadius(asks[i].radius);
        const Vector3 near = asks[i].at + Vector3(0, 0.01f, 0);
        agent->SetDestination(near);
        EXPECT_NEAR(math::Distance(agent->destination(), fresh({near, asks[i].radius})), 0, 1e-4f);
    }

    GameObject* rock = w.CreateObject("rock");
    rock->transform()->SetPosition(expected[0] + Vector3(0, 1, 0));
    rock->AddComponent<NavMeshObstacle>()->SetSize({3, 2, 3});
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SampleClearPosition(asks[0].at, asks[0].radius, hit));
    EXPECT_GT(math::Distance(hit.position, expected[0]), 1.0f) << "off the rock";
}

// Agents that stood waiting (no avoidance to do) avoid each other again once sent: two sent
// head-on through each other's place step aside and both get there.
TEST(NavCrowdTest, WaitingAgentsAvoidEachOtherOnceSent) {
    World w;
    NavMeshGeometry g;
    g.AddFloor(-10, -10, 10, 10);
    ASSERT_TRUE(NavMesh::Build(g));
    NavMeshAgent* agents[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* go = w.CreateObject("a");
        go->transform()->SetPosition({i == 0 ? -4.0f : 4.0f, 0, 0});
        agents[i] = go->AddComponent<NavMeshAgent>();
    }
    const Vector3 placed = agents[0]->transform()->position();
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    EXPECT_EQ(agents[0]->transform()->position(), placed) << "a waiting agent stays put";
    ASSERT_TRUE(agents[0]->SetDestination({4, 0, 0}));
    ASSERT_TRUE(agents[1]->SetDestination({-4, 0, 0}));
    float aside = 0;
    for (int i = 0; i < 150; ++i) {
        w.Step(kFrame);
        aside = std::max(aside, std::fabs(agents[0]->transform()->position().z));
    }
    EXPECT_GT(aside, 0.2f) << "stepped aside";
    EXPECT_NEAR(agents[0]->transform()->position().x, 4, 0.2f);
    EXPECT_NEAR(agents[1]->transform()->position().x, -4, 0.2f);
}

// An inactive agent's destination reads as the clear point for the target and radius it was
// sent with, on the mesh as it was then: a later send, a new radius, an obstacle cut, a new
// build and the agent switched on each come after it.
TEST_F(NavMeshTest, AnInactiveAgentsDestinationIsTheOneItWasSent) {
    auto clear = [](Vector3 at, float radius) {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SampleClearPosition(at, radius, hit));
        return hit.position;
    };
    NavMeshAgent* a = Agent({-5, 0, -8});
    a->SetEnabled(false);
    a->SetRadius(2.0f);
    a->SetDestination({9.9f, 0, 0});
    a->SetDestination({9.9f, 0, 9.9f});
    a->SetRadius(1.0f);
    EXPECT_EQ(a->destination(), clear({9.9f, 0, 9.9f}, 2.0f)) << "the last send, at the radius it had";

    const Vector3 open = clear({5, 0, 8}, 1.0f);
    a->SetDestination({5, 0, 8});
    GameObject* rock = w.CreateObject("rock");
    rock->transform()->SetPosition({5, 1, 8});
    rock->AddComponent<NavMeshObstacle>()->SetSize({4, 2, 4});
    ASSERT_GT(math::Distance(clear({5, 0, 8}, 1.0f), open), 1.5f) << "the rock moves the answer";
    EXPECT_EQ(a->destination(), open) << "sent before the rock";
    a->SetDestination({5, 0, 8});
    EXPECT_EQ(a->destination(), clear({5, 0, 8}, 1.0f)) << "sent after it";

    const Vector3 withRock = clear({5, 0, 8}, 1.0f);
    a->SetDestination({5, 0, 8});
    w.Destroy(rock);
    w.Step(kFrame);
    ASSERT_EQ(clear({5, 0, 8}, 1.0f), open);
    EXPECT_EQ(a->destination(), withRock) << "sent before the rock went";

    a->SetDestination({9.9f, 0, 0});
    NavMeshGeometry smaller;
    smaller.AddFloor(-5, -5, 5, 5);
    const Vector3 before = clear({9.9f, 0, 0}, 1.0f);
    ASSERT_TRUE(NavMesh::Build(smaller));
    EXPECT_EQ(a->destination(), before) << "sent on the first mesh";

    a->SetDestination({9.9f, 0, 0});
    const Vector3 standing = a->transform()->position();
    a->SetEnabled(true);
    EXPECT_EQ(a->destination(), standing) << "switched on, its destination is where it stood";

    NavMeshAgent* gone = Agent({0, 0, 0});
    gone->SetEnabled(false);
    gone->SetDestination({1, 0, 1});
    w.Destroy(gone->gameObject());
    w.Step(kFrame);
    NavMeshGeometry again;
    again.AddFloor(-10, -10, 10, 10);
    EXPECT_TRUE(NavMesh::Build(again)) << "a destroyed agent left nothing waiting";
}

// A crowd standing still stays put, and stirs as soon as something changes: a grown agent
// and one placed in their midst push the others apart.
TEST(NavCrowdTest, AStandingCrowdStirsWhenSomethingChanges) {
    World w;
    NavMeshGeometry g;
    g.AddFloor(-10, -10, 10, 10);
    ASSERT_TRUE(NavMesh::Build(g));
    auto agent = [&](Vector3 at) {
        GameObject* go = w.CreateObject("a");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    };
    NavMeshAgent* left = agent({-0.6f, 0, 0});
    NavMeshAgent* right = agent({0.6f, 0, 0});
    left->SetRadius(0.5f);
    right->SetRadius(0.5f);
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    const Vector3 l0 = left->transform()->position(), r0 = right->transform()->position();
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    EXPECT_EQ(left->transform()->position(), l0);
    EXPECT_EQ(right->transform()->position(), r0);

    right->SetRadius(1.0f);  // now they overlap
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    const float apart = math::Distance(left->transform()->position(), right->transform()->position());
    EXPECT_GT(apart, 1.3f) << "the grown one pushed";

    const Vector3 l1 = left->transform()->position();
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    NavMeshAgent* middle = agent((l1 + right->transform()->position()) * 0.5f);
    middle->SetRadius(1.0f);
    for (int i = 0; i < 10; ++i) w.Step(kFrame);
    EXPECT_GT(math::Distance(left->transform()->position(), l1), 0.1f) << "the newcomer pushed";
}

namespace {

// What a level of many tiles, two of its floors one above the other, answers: points snapped
// to it, paths across it, rays along it, then the same once an obstacle is carved into it.
std::vector<Vector3> AnswersOfATwoFloorLevel(const std::filesystem::path& cache,
                                             const std::filesystem::path& packaged = {}) {
    WorldOptions o;
    o.app.temporaryCachePath = cache.string();
    o.app.streamingAssetsPath = packaged.string();
    World w(std::move(o));
    NavMeshGeometry g;
    g.AddFloor(-30, -12, 60, 12);
    g.AddFloor(0, -12, 30, 12, 3);  // a second layer over a third of the tiles
    g.AddBox({45, 1, 2}, {1, 2, 16});
    auto& nav = w.Get<NavMeshWorld>();
    EXPECT_TRUE(nav.Build(g));
    std::vector<Vector3> out;
    auto ask = [&] {
        NavMeshHit hit;
        for (float x = -28; x <= 58; x += 7)
            for (float z = -10; z <= 10; z += 5)
                for (float y : {0.0f, 3.0f}) {
                    out.push_back(nav.SamplePosition({x, y, z}, hit, 2.0f) ? hit.position : Vector3(-1e9f));
                    nav.Raycast({x, y, z}, {x + 9, y, z + 3}, hit);
                    out.push_back(hit.position);
                }
        for (const auto& [from, to] : {std::pair{Vector3(-25, 0, -8), Vector3(55, 0, 8)},
                                       std::pair{Vector3(5, 3, 0), Vector3(25, 3, -9)},
                                       std::pair{Vector3(50, 0, 9), Vector3(-20, 0, -9)}}) {
            std::vector<Vector3> corners;
            nav.CalculatePath(from, to, corners);
            out.insert(out.end(), corners.begin(), corners.end());
            out.push_back(Vector3(static_cast<float>(corners.size())));
        }
    };
    ask();
    GameObject* rock = w.CreateObject("rock");
    rock->transform()->SetPosition({15, 0.5f, 0});
    rock->AddComponent<NavMeshObstacle>()->SetSize({4, 2, 20});
    ask();
    return out;
}

}  // namespace

// A level read back from its baked file (layers and finished mesh tiles) answers as one built
// from its geometry, before and after an obstacle is carved into it.
TEST(NavMeshBake, ALevelReadFromItsBakedFileAnswersAsABuiltOne) {
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("qm_nav_bake2_" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    const std::vector<Vector3> built = AnswersOfATwoFloorLevel({});
    const std::vector<Vector3> baking = AnswersOfATwoFloorLevel(cache);
    ASSERT_EQ(BakedFiles(cache).size(), 1u);
    const std::vector<Vector3> read = AnswersOfATwoFloorLevel(cache);
    EXPECT_EQ(baking, built);
    ASSERT_EQ(read.size(), built.size());
    for (size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], built[i]) << "answer " << i;
    std::filesystem::remove_all(cache);
}

// Tiles packaged with the levels are read when the install's own cache has none (nothing is
// copied into the cache); a damaged packaged file is built again and cached as before.
TEST(NavMeshBake, PackagedTilesServeAFirstLaunch) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qm_nav_packaged_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::filesystem::path baking = root / "baking", packaged = root / "packaged", cache = root / "cache";
    const std::vector<Vector3> built = AnswersOfATwoFloorLevel({});
    AnswersOfATwoFloorLevel(baking);
    std::filesystem::create_directories(packaged);
    std::filesystem::rename(baking / "navmesh", packaged / "navmesh");
    ASSERT_EQ(BakedFiles(packaged).size(), 1u);

    EXPECT_EQ(AnswersOfATwoFloorLevel(cache, packaged), built);
    EXPECT_TRUE(BakedFiles(cache).empty()) << "read from the packaged folder, not built";

    std::filesystem::resize_file(BakedFiles(packaged).front(), 100);
    EXPECT_EQ(AnswersOfATwoFloorLevel(cache, packaged), built);
    EXPECT_EQ(BakedFiles(cache).size(), 1u) << "built again and cached";
    std::filesystem::remove_all(root);
}
