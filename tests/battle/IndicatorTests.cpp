// Off-screen arrows on a test camera: the edge an arrow sits on and the way it turns, by
// where the target is, and the manager's show and hide by type.
#include "battle/Indicator.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/RunTestSupport.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"

namespace qm::test {
namespace {

// Places targets around a fixed test camera and checks where the manager's arrows end up on the
// screen. SetUp builds the camera and the manager for each test; TargetAt then supplies objects
// that SetIndicator ties to an arrow type. Expected positions are fractions of the width and
// height read from the Screen, so no pixel size is written into the cases.
class IndicatorTest : public RunFixture {
protected:
    IndicatorManager* arrows = nullptr;
    float width = 0, height = 0;

    // The camera sits at the origin looking along +z, so the signs of a target's x and y match its
    // side of the screen.
    void SetUp() override {
        RunFixture::SetUp();
        auto* cam = w->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<platform::Camera>();
        cam->transform()->SetPosition({0, 0, 0});
        cam->transform()->SetRotation(platform::math::LookRotation({0, 0, 1}));
        content::battle::AddIndicatorManager(*w);
        arrows = IndicatorManager::_this.get();
        const auto& screen = w->Get<platform::Screen>();
        width = static_cast<float>(screen.width());
        height = static_cast<float>(screen.height());
        GameDataDefine::InitScreen(width, height);
        Frame();
    }
    platform::GameObject* TargetAt(const platform::Vector3& p) {
        auto* go = w->CreateObject("Target");
        go->transform()->SetPosition(p);
        return go;
    }
};

TEST_F(IndicatorTest, AnArrowSitsOnTheInnerFrameEdgeTowardsItsTargetAndTurnsToIt) {
    struct Case {
        const char* where;
        platform::Vector3 target;
        float x, y;  // fractions of the screen; -1 for "between the frame's ends"
        // Degrees about z, counted anticlockwise from straight up, so left is 90 and right is 270.
        float angle;
    } cases[] = {
        {"above", {0, 60, 10}, 0.5f, 0.92f, 0},
        {"left", {-60, 0, 10}, 0.08f, 0.5f, 90},
        {"below", {0, -60, 10}, 0.5f, 0.08f, 180},
        {"right", {60, 0, 10}, 0.92f, 0.5f, 270},
    };
    // A target at (0, 60, 10) lies about 80 degrees above the view axis, far outside the picture,
    // and its arrow goes to 0.92 of the height.
    for (const Case& c : cases) {
        arrows->SetIndicator(1, TargetAt(c.target));
        Indicator* arrow = arrows->FindIndicator(1);
        ASSERT_TRUE(arrow->gameObject()->activeSelf()) << c.where;
        // No Frame runs between SetIndicator and this read, so the call itself has to place the
        // arrow.
        const platform::Vector3 at = arrow->transform()->position();
        EXPECT_NEAR(at.x, c.x * width, 1.0f) << c.where;
        EXPECT_NEAR(at.y, c.y * height, 1.0f) << c.where;
        const float turned = platform::math::EulerAngles(arrow->_transArrow->transform()->rotation()).z;
        // Adding a full turn before fmod brings a negative reading into range: -90 becomes 270.
        EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), c.angle, 0.5f) << c.where;
    }
}

TEST_F(IndicatorTest, ArrowsFollowTheirTargetEveryFrameAndHideByTypeOrAllAtOnce) {
    platform::GameObject* target = TargetAt({0, 60, 10});
    arrows->SetIndicator(3, target);
    arrows->SetIndicator(0, target);
    arrows->SetIndicator(2, target);  // no arrow of that type
    EXPECT_EQ(arrows->GetShownTarget(3), target);
    EXPECT_EQ(arrows->GetShownTarget(2), nullptr);
    target->transform()->SetPosition({60, 0, 10});
    Frame();
    EXPECT_NEAR(arrows->FindIndicator(3)->transform()->position().x, 0.92f * width, 1.0f);
    arrows->CancelIndicator(3);
    EXPECT_EQ(arrows->GetShownTarget(3), nullptr);
    EXPECT_EQ(arrows->GetShownTarget(0), target);
    arrows->CancelIndicator_All();
    EXPECT_EQ(arrows->GetShownTarget(0), nullptr);
}

}  // namespace
}  // namespace qm::test
