/*
 * Pins down the static helpers of FunctionManager: weighted choice, shuffling, random offsets,
 * curves, angles, line crossings and hit tests. The pure functions run on tables of exact inputs,
 * many of them placed just on either side of a limit. The random ones need a live world, because
 * their draws come from its generator, so they use a fixture and check what holds for whatever is
 * drawn. The sector tests also need a Transform, which supplies the apex and its facing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/core/CoreFixture.hpp"
#include "platform/core/GameObject.hpp"

namespace qm::test {
namespace {

using platform::Vector2;
using platform::Vector3;
using FM = FunctionManager;

// ChooseAt takes the draw u as an argument, which makes exact expectations possible. u is scaled
// to the total weight: for {1, 0, 1} a u of 0.5 lands at 1, where index 0 ends, and the weightless
// index 1 is passed over, giving 2.
TEST(ChooseTest, DrawTable) {
    struct Case {
        std::vector<float> weights;
        float u;
        // The index comes back as a floating-point number, with -1 for an empty list.
        float expect;
    };
    const Case cases[] = {
        {{0.3f, 0.7f}, 0.29f, 0},
        {{0.3f, 0.7f}, 0.3f, 1},  // a boundary belongs to the next index
        {{0.3f, 0.7f}, 0.0f, 0},
        {{0.3f, 0.7f}, 1.0f, 1},  // u = 1 falls through to the last index
        {{0, 0, 5}, 0.0f, 2},     // zero weights are never chosen
        {{0, 0, 5}, 0.5f, 2},
        {{1, 0, 1}, 0.5f, 2},
        {{0, 0, 0}, 0.5f, 2},  // nothing left: the last index
        {{}, 0.5f, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FM::ChooseAt(c.weights, c.u), c.expect) << c.u;
    const std::vector<double> dw{0.25, 0.25, 0.5};
    // The running sums are 0.25, 0.5 and 1, so 0.5 already belongs to index 2 while 0.49 is still
    // in index 1.
    EXPECT_EQ(FM::ChooseAt(dw, 0.5), 2.0);
    EXPECT_EQ(FM::ChooseAt(dw, 0.49), 1.0);
}

struct RandomFixture : CoreFixture {};

TEST_F(RandomFixture, ChooseDrawsFromTheWorldGenerator) {
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 2000; ++i) counts[static_cast<int>(FM::Choose({0.0f, 0.0f, 5.0f}))]++;
    EXPECT_EQ(counts[2], 2000);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) hits += FM::Choose({0.25f, 0.75f}) == 0 ? 1 : 0;
    // With 4000 draws the standard deviation of this share is about 0.007, so a tolerance of 0.03
    // leaves room for more than four of them.
    EXPECT_NEAR(hits / 4000.0, 0.25, 0.03);
    // The same seed gives the same draws.
    platform::WorldOptions o;
    o.seed = 7;
    std::vector<float> a, b;
    {
        // Choose takes no world, so its draws must come from the one just built. If they came from
        // a generator that simply ran on, a and b would be different stretches of it and would
        // hardly match.
        platform::World w1(o);
        for (int i = 0; i < 20; ++i) a.push_back(FM::Choose({1.0f, 1.0f, 1.0f}));
    }
    {
        platform::World w2(o);
        for (int i = 0; i < 20; ++i) b.push_back(FM::Choose({1.0f, 1.0f, 1.0f}));
    }
    EXPECT_EQ(a, b);
}

TEST_F(RandomFixture, NoOverlapChooseRepeatsTheLastIndexOnceWeightsAreUsed) {
    for (int round = 0; round < 20; ++round) {
        // Two weights cannot serve three picks. The first two are 0 and 1 in either order; then no
        // weight is left and the choice falls to the last index, 1.
        auto r = FM::NoOverlapChoose({1, 1}, 3);
        ASSERT_EQ(r.size(), 3u);
        EXPECT_NE(r[0], r[1]);
        EXPECT_EQ(r[2], 1);
    }
    const std::vector<float> weights{1, 2, 3, 4};
    auto r = FM::NoOverlapChoose(weights, 4);
    EXPECT_EQ(std::set<float>(r.begin(), r.end()).size(), 4u);
    EXPECT_EQ(weights, (std::vector<float>{1, 2, 3, 4}));  // the caller's list is untouched
}

TEST_F(RandomFixture, MixKeepsTheValues) {
    // Start 10, five values, step 3: the largest is 10 + 4 * 3 = 22. Sorting a copy removes the
    // random order before the comparison.
    auto m = FM::Mix(10, 5, 3);
    std::vector<int32_t> sorted = m;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{10, 13, 16, 19, 22}));
    const std::vector<int32_t> given{1, 2, 3, 4, 5, 6, 7, 8};
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        auto out = FM::Mix(given);
        // The comparison must come before the sort, which restores the given order. One shuffle
        // may by chance leave the list as it was, so a single change in five tries is enough.
        moved |= out != given;
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, given);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(FM::Mix(std::vector<int32_t>{}).empty());
}

TEST_F(RandomFixture, RandomRangeZeroesOneAxisAndMayFallInsideMin) {
    bool nearer = false;
    for (int i = 0; i < 500; ++i) {
        Vector3 p = FM::RandomRange(2, 3, 1);
        EXPECT_EQ(p.y, 0);
        // The upper bound holds for every draw, with a little slack for rounding. The lower bound
        // of 2 does not, and the flag needs to see that once in 500 draws.
        EXPECT_LE(platform::math::Magnitude(p), 3.0001f);
        nearer |= platform::math::Magnitude(p) < 2;
    }
    EXPECT_TRUE(nearer);
    // Axis 5 names none of the three, so no component is zeroed and the product stays away from 0.
    Vector3 none = FM::RandomRange(1, 1, 5);
    EXPECT_NE(none.x * none.y * none.z, 0);
}

TEST(CurveTest, BezierStepsAreLinear) {
    const Vector3 a{0, 0, 0}, b{2, 0, 0}, c{2, 2, 0}, d{0, 2, 0};
    EXPECT_EQ(FM::BezierCurve(0.25f, a, b), Vector3(0.5f, 0, 0));
    // Halfway between a, b and c: the midpoints are (1, 0) and (2, 1), and their midpoint is (1.5,
    // 0.5). The four-point case adds one more round, from (1.5, 0.5) and (1.5, 1.5) to (1.5, 1).
    EXPECT_EQ(FM::BezierCurve(0.5f, a, b, c), Vector3(1.5f, 0.5f, 0));
    EXPECT_EQ(FM::BezierCurve(1.0f, a, b, c), c);
    EXPECT_EQ(FM::BezierCurve(0.5f, a, b, c, d), Vector3(1.5f, 1.0f, 0));
}

TEST(AngleTest, HeadingsAndScreenAngles) {
    EXPECT_NEAR(FM::CalculateAngleXZ({0, 0, 0}, {0, 0, 5}), 0, 1e-3);
    EXPECT_NEAR(FM::CalculateAngleXZ({0, 0, 0}, {5, 0, 0}), 90, 1e-3);
    // The direction is -x. Headings grow from +z through +x at 90, so this reads 270 and not -90.
    EXPECT_NEAR(FM::CalculateAngleXZ({1, 0, 1}, {0, 0, 1}), 270, 1e-3);
    EXPECT_NEAR(FM::CalculateAngle({0, 0, 0}, {-1, 0, 0}), 90, 1e-3);  // counter-clockwise from up
    EXPECT_NEAR(FM::CalculateAngle({0, 0, 0}, {1, 1, 0}), 315, 1e-3);
    EXPECT_NEAR(FM::CalculateAngleAxisXZ({1, 0, 0}, {0, 0, -1}), 90, 1e-3);
    // The same +z direction gives 0 in CalculateAngleXZ but 90 here, so the two functions are not
    // interchangeable.
    EXPECT_NEAR(FM::GetAngleXZ({0, 0, 0}, {0, 0, 1}), 90, 1e-3);
    Vector3 dir = FM::AngleToDirection({0, 0, 1}, {0, 90, 0});
    EXPECT_NEAR(dir.x, 1, 1e-5);
    EXPECT_NEAR(dir.z, 0, 1e-5);
}

// The inputs are treated as endless lines, not segments: in the third row the crossing at x = -1
// lies outside A's points, which run from 0 to 1.
TEST(IntersectionTest, CrossPointsTable) {
    struct Case {
        Vector2 a1, a2, b1, b2, expect;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5f, 0.5f}},
        {{2, 0}, {2, 5}, {0, 1}, {4, 1}, {2, 1}},     // A vertical
        {{0, 3}, {1, 3}, {-1, 0}, {-1, 9}, {-1, 3}},  // B vertical
        {{2, 0}, {2, 5}, {3, 0}, {3, 1}, {-1, -1}},   // both vertical
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, {-1, -1}},   // parallel: the marker, no division by zero
    };
    for (const Case& c : cases) {
        Vector2 p = FM::CrossPoint_Vec2(c.a1, c.a2, c.b1, c.b2);
        EXPECT_NEAR(p.x, c.expect.x, 1e-5);
        EXPECT_NEAR(p.y, c.expect.y, 1e-5);
    }
    EXPECT_EQ(FM::CrossPoint_Vec3({0, 7, 0}, {1, 7, 1}, {0, 0, 1}, {1, 0, 0}), Vector3(0.5f, 0, 0.5f));
    // The parallel marker arrives as x = -1, y = -1, z = 0 and is not moved to the ground plane,
    // although real crossings carry their second coordinate in z.
    EXPECT_EQ(FM::CrossPoint_Vec3({1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}), Vector3(-1, -1, 0));
}

// Height is ignored and touching counts as a hit. In the last distance check the centres are 1
// apart with radii of 5, so the facing rim points lie at x = 5 and x = -4; that is 9 apart, over
// the limit of 8.
TEST(HitTest, CirclesIgnoreHeight) {
    EXPECT_TRUE(FM::ColCheck_Sphere_Sphere({0, 0, 0}, {0, 10, 0}, 0.1f, 0.1f));
    EXPECT_TRUE(FM::ColCheck_Sphere_Sphere({0, 0, 0}, {2, 5, 0}, 1, 1));  // touching
    EXPECT_FALSE(FM::ColCheck_Sphere_Sphere({0, 0, 0}, {2.01f, 0, 0}, 1, 1));
    EXPECT_TRUE(FM::ColCheck_Sphere_Point({0, 3, 0}, {1, 0, 0}, 1));
    // Rim gap: 10 apart, radii 2 and 3 leave 5.
    EXPECT_TRUE(FM::GetDistanceCheck({0, 0, 0}, 2, {10, 0, 0}, 3, 5.01f));
    EXPECT_FALSE(FM::GetDistanceCheck({0, 0, 0}, 2, {10, 0, 0}, 3, 4.99f));
    // Overlapping circles: the rim points pass each other and the distance grows again.
    EXPECT_FALSE(FM::GetDistanceCheck({0, 0, 0}, 5, {1, 0, 0}, 5, 8));
}

struct SectorFixture : CoreFixture {
    platform::Transform* apex = nullptr;
    void SetUp() override {
        CoreFixture::SetUp();
        apex = w->CreateObject("apex")->transform();  // at the origin, facing +z
    }
};

TEST_F(SectorFixture, SectorAgainstCircleTable) {
    struct Case {
        Vector3 target;
        float radius;
        bool expect;
        const char* what;
    };
    // A 90-degree sector of radius 5 facing +z.
    const Case cases[] = {
        {{0, 0, 3}, 0.5f, true, "inside, ahead"},
        {{0, 0, 6}, 0.5f, false, "beyond the radius"},
        {{0, 0, 5.4f}, 0.5f, true, "its rim reaches the arc"},
        {{0.5f, 0, -3}, 0.5f, false, "behind"},
        {{3, 0, 2.5f}, 0.5f, true, "outside the angle but touching the right edge"},
        {{-3, 0, 2.5f}, 0.5f, true, "touching the left edge"},
        {{3, 0, 1}, 0.5f, false, "off the right edge"},
        {{-3, 0, 1}, 0.5f, false, "off the left edge"},
        {{0, 6, 3}, 0.5f, false, "height counts for the radius"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FM::SectorColCheck(c.target, c.radius, apex, {0, 0, 1}, 5, 90), c.expect) << c.what;
    EXPECT_TRUE(FM::SectorColCheck({0, 0, 3}, {0, 0, 0}, {0, 0, 1}, 5, 90));
    EXPECT_FALSE(FM::SectorColCheck({3, 0, 1}, {0, 0, 0}, {0, 0, 1}, 5, 90));
}

TEST_F(SectorFixture, PointSideInTheObjectsFrame) {
    EXPECT_EQ(FM::PointDirectionCheck(apex, {2, 0, 1}), 1);
    EXPECT_EQ(FM::PointDirectionCheck(apex, {-2, 0, 1}), -1);
    // A point straight behind gives 0 too: the result tells left from right, not front from back.
    EXPECT_EQ(FM::PointDirectionCheck(apex, {0, 0, -4}), 0);
    apex->SetEulerAngles({0, 90, 0});  // now facing +x: +z lies to its left
    EXPECT_EQ(FM::PointDirectionCheck(apex, {0, 0, 3}), -1);
}

// Near a corner the distance to the corner itself decides. (1.3, 2.3) is 0.3 past it on both axes,
// about 0.42 away, and hits with radius 0.5; (1.4, 2.4) is about 0.57 away and misses, although it
// lies inside the box enlarged to 1.5 by 2.5.
TEST(HitTest, RectangleAgainstCircleTable) {
    struct Case {
        Vector3 forward;
        Vector3 circle;
        float radius;
        bool expect;
        const char* what;
    };
    // A rectangle at the origin, 1 to each side and 2 to the front and back.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 0.1f, true, "centre inside"},
        {{0, 0, 1}, {0, 0, 2.4f}, 0.5f, true, "in front, within the radius"},
        {{0, 0, 1}, {0, 0, 2.6f}, 0.5f, false, "in front, too far"},
        {{0, 0, 1}, {1.4f, 0, 0}, 0.5f, true, "to the side"},
        {{0, 0, 1}, {1.3f, 0, 2.3f}, 0.5f, true, "diagonal, near the corner"},
        {{0, 0, 1}, {1.4f, 0, 2.4f}, 0.5f, false, "diagonal: in the enlarged box, beyond the corner"},
        {{1, 0, 0}, {2.4f, 0, 0}, 0.5f, true, "turned to +x: its front reaches 2"},
        {{1, 0, 0}, {0, 0, 1.4f}, 0.5f, true, "turned: the side is 1 wide"},
        {{1, 0, 0}, {0, 0, 1.6f}, 0.5f, false, "turned: beyond the side"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FM::ColCheck_Rect_Circle({0, 0, 0}, c.forward, 1, 2, c.circle, c.radius), c.expect) << c.what;
}

}  // namespace
}  // namespace qm::test
