// Room geometry helpers: wall colliders along a line, snapping onto the walkable area.
#include "battle/BattleTestSupport.hpp"
#include "battle/FindPositionUseNavAgent.hpp"
#include "battle/WallColliderGenerator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"

namespace qm::test {
namespace {

// Builds objects in a battle world and reads back the geometry that two components leave on them.
// One test feeds line points to a WallColliderGenerator and counts the colliders; the other
// toggles an object holding FindPositionUseNavAgent and watches its position. Both repeat the
// triggering call, because the result must not pile up or drift.
class GeometryHelperTest : public BattleTest {};

TEST_F(GeometryHelperTest, AWallLineGetsACapsulePerPointAndABoxPerSegmentOnceHoweverOftenItIsBuilt) {
    struct Case {
        std::vector<platform::Vector3> points;
        size_t boxes;
    };
    // A lone point has no segment, so it yields one capsule and no box; three points yield three
    // capsules and two boxes.
    for (const Case& c : {Case{{{0, 0, 0}}, 0}, Case{{{0, 0, 0}, {4, 0, 0}, {4, 0, 6}}, 2}}) {
        auto* go = world->CreateObject("Wall");
        go->AddComponent<platform::LineRenderer>()->SetPositions(c.points);
        auto* wall = go->AddComponent<WallColliderGenerator>();
        wall->OnEnableCallback();
        wall->CreateCollider();
        wall->CreateCollider();
        Step();
        EXPECT_EQ(go->GetComponents<platform::CapsuleCollider>().size(), c.points.size());
        ASSERT_EQ(static_cast<size_t>(go->transform()->childCount()), c.boxes);
        for (auto* child : go->transform()->children()) EXPECT_EQ(child->gameObject()->name(), "Box");
        // The second segment runs from (4, 0, 0) to (4, 0, 6), so its box is 6 long and centred at
        // z = 3.
        if (c.boxes == 2) {
            platform::Transform* second = go->transform()->GetChild(1);
            EXPECT_FLOAT_EQ(second->localScale().z, 6);
            EXPECT_FLOAT_EQ(second->localScale().y, 2);  // height 3 less the diameter
            EXPECT_FLOAT_EQ(second->localPosition().z, 3);
        }
        EXPECT_FLOAT_EQ(wall->lineRenderer->startWidth, 1);
        ASSERT_TRUE(wall->lineRenderer->sharedMaterial());
        EXPECT_EQ(wall->lineRenderer->sharedMaterial()->shader, "Sprites/Default");
    }
}

TEST_F(GeometryHelperTest, SnappingStartsFromTheFirstRecordedPlaceAndDoesNothingOutsideTheBattle) {
    auto* outside = world->CreateObject("Outside");
    outside->transform()->SetLocalPosition({0, 0, 30});
    outside->AddComponent<FindPositionUseNavAgent>();
    EXPECT_EQ(outside->transform()->position(), platform::Vector3(0, 0, 30));

    StartBattle();
    auto* go = world->CreateObject("Snapped");
    // The object stays inactive while it is placed, so activation finds 16.4 already set and
    // records that as the starting place.
    go->SetActive(false);
    go->transform()->SetLocalPosition({0, 0, 16.4f});  // inside the north wall of room 1
    auto* snap = go->AddComponent<FindPositionUseNavAgent>();
    go->SetActive(true);
    const platform::Vector3 first = go->transform()->position();
    EXPECT_LT(first.z, 16.0f);
    EXPECT_EQ(snap->_vec3OriLocalPos, platform::Vector3(0, 0, 16.4f));
    // Each activation searches again from the recorded 16.4, not from the last result, so three
    // more rounds must land on the same point.
    for (int i = 0; i < 3; ++i) {
        go->SetActive(false);
        go->SetActive(true);
    }
    EXPECT_EQ(go->transform()->position(), first);
}

}  // namespace
}  // namespace qm::test
