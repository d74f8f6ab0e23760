// Building transparency, the range rings and billboards.
#include "battle/BuildingTransparent.hpp"
#include "battle/RangeIndicator.hpp"
#include "battle/RunTestSupport.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Renderer.hpp"

namespace qm::test {
namespace {

class TransparencyTest : public RunFixture {
protected:
    BuildingTransparent* trigger = nullptr;
    platform::GameObject* carrier = nullptr;
    // Materials are compared by pointer in these tests, so the one instance given to the trigger
    // is the one expected on a building.
    std::shared_ptr<platform::Material> glass = std::make_shared<platform::Material>("Glass", "Glass");

    void SetUp() override {
        RunFixture::SetUp();
        // The trigger sits on a child object because following the player moves its parent, the
        // carrier.
        carrier = w->CreateObject("Carrier");
        auto* go = w->CreateObject("Transparency", carrier->transform());
        trigger = go->AddComponent<BuildingTransparent>();
        trigger->_matTransparent = glass;
        Frame();
    }
    // Puts the renderer and the collider on one object, since the trigger is handed the collider
    // and has to reach the renderer from it.
    platform::Collider* Building(const char* name, std::shared_ptr<platform::Material> mat) {
        auto* go = w->CreateObject(name);
        go->AddComponent<platform::Renderer>()->SetMaterial(std::move(mat));
        return go->AddComponent<platform::BoxCollider>();
    }
};

TEST_F(TransparencyTest, ABuildingEnteringTwiceKeepsItsFirstMaterialAndIsRestoredOnce) {
    auto stone = std::make_shared<platform::Material>("Stone", "Stone");
    platform::Collider* house = Building("House", stone);
    auto* renderer = house->GetComponent<platform::Renderer>();
    trigger->OnTriggerEnter(house);
    // The renderer already shows the glass by now. Recording it again would store the glass as the
    // material to put back, and the house would stay transparent after leaving.
    trigger->OnTriggerEnter(house);
    EXPECT_EQ(renderer->sharedMaterial(), glass);
    ASSERT_EQ(trigger->_listNormalMat.size(), 1u);
    trigger->OnTriggerExit(house);
    EXPECT_EQ(renderer->sharedMaterial(), stone);
    EXPECT_TRUE(trigger->_listNormalMat.empty());

    // Leaving without having been recorded changes nothing.
    auto wood = std::make_shared<platform::Material>("Wood", "Wood");
    platform::Collider* shed = Building("Shed", wood);
    trigger->OnTriggerExit(shed);
    EXPECT_EQ(shed->GetComponent<platform::Renderer>()->sharedMaterial(), wood);
}

TEST_F(TransparencyTest, TheCarrierFollowsThePlayerOnlyOnceTheRoomHasStarted) {
    // The player stands at z = 10 from the start, so a carrier that followed too early would have
    // left the origin within these frames.
    Frames(10);
    EXPECT_EQ(carrier->transform()->position(), platform::Vector3(0, 0, 0));
    stages->_bStageStart = true;
    Frames(2);
    EXPECT_EQ(carrier->transform()->position(), playerGo->transform()->position());
}

TEST_F(TransparencyTest, TheSecondRingHidesAtZeroAndShowsAgainForAPositiveRadius) {
    auto* ringGo = w->CreateObject("Range");
    auto* ring = ringGo->AddComponent<RangeIndicator>();
    ring->_transSplitRange = w->CreateObject("Split", ringGo->transform());
    // The first frame hides the second ring without any radius having been set.
    Frame();
    EXPECT_FALSE(ring->_transSplitRange->activeSelf());
    ring->SetRange_SplitRange(3);
    EXPECT_TRUE(ring->_transSplitRange->activeSelf());
    // The radius goes into x and z alone; the height scale stays 1, so the ring remains flat.
    EXPECT_EQ(ring->_transSplitRange->transform()->localScale(), platform::Vector3(3, 1, 3));
    ring->SetRange_SplitRange(0);
    EXPECT_FALSE(ring->_transSplitRange->activeSelf());
    ring->SetRange(7);
    EXPECT_EQ(ringGo->transform()->localScale(), platform::Vector3(7, 1, 7));
    // The ring takes the player's position once it has been enabled, within the two frames below.
    ring->EnableRange();
    Frames(2);
    EXPECT_EQ(ringGo->transform()->position(), playerGo->transform()->position());
}

}  // namespace
}  // namespace qm::test
