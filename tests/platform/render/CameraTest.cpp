/*
 * Checks that a camera turns world points into pixels with depth and back, builds rays from
 * pixels, and follows changes to its inputs. Each test starts with a world of its own holding one
 * tagged camera, then changes that camera or the world's Screen step by step, so the expected
 * numbers depend on the lines above them. The last test has no written numbers: it compares the
 * long-lived camera with one newly made from the same settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"

using namespace platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct CameraTest : ::testing::Test {
    World w;
    Camera* cam = nullptr;
    void SetUp() override {
        GameObject* go = w.CreateObject("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsToPixelsWithDepthAndBack) {
    const float t = std::tan(30.0f * math::kDeg2Rad);  // 60 degrees vertical
    const float aspect = 1080.0f / 1920.0f;
    // At depth d the view reaches t * d up and t * aspect * d sideways: at depth 10 that is about
    // 5.77 and 3.25. The cases are the centre, the top edge, the bottom left corner and the right
    // edge, and z is the depth along the view direction, not the distance to the point.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},
        {{0, t * 10, 10}, {540, 1920, 10}},
        {{-t * aspect * 4, -t * 4, 4}, {0, 0, 4}},
        {{t * aspect * 20, 0, 20}, {1080, 960, 20}},
    };
    for (const auto& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, "world to screen");
        // Starts from the expected pixel, not the computed one, so an error in one direction
        // cannot cancel the same error in the other.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f, "screen to world");
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "a point behind the camera has negative depth";
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.5f, 3}), {540, 960, 3}, 1e-3f, "viewport centre");

    // A moved and turned camera: looking down at 45 degrees from (0, 10, -10) at the origin.
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->SetEulerAngles({45, 0, 0});
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    // The origin lies on the view axis, so its depth equals its distance: sqrt(10 * 10 + 10 * 10),
    // about 14.14.
    ExpectNear(s, {540, 960, std::sqrt(200.0f)}, 1e-3f, "looked-at point");
    ExpectNear(cam->ScreenToWorldPoint(s), {0, 0, 0}, 1e-3f, "back to the ground");
    Vector3 offCentre = cam->WorldToScreenPoint({2, 0, 3});
    ExpectNear(cam->ScreenToWorldPoint(offCentre), {2, 0, 3}, 1e-3f, "off-centre round trip");

    Ray r = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(r.direction, cam->transform()->forward(), 1e-5f, "ray through the centre");
    // The centre ray starts on the near plane rather than at the camera's position.
    EXPECT_NEAR(math::Distance(r.origin, cam->transform()->position()), cam->nearClipPlane, 1e-4f);
    // The ray through a screen point passes through the world point shown there.
    Ray r2 = cam->ScreenPointToRay(offCentre);
    Vector3 hit = r2.GetPoint(math::Distance(r2.origin, {2, 0, 3}));
    ExpectNear(hit, {2, 0, 3}, 1e-3f, "ray through a shown point");
}

TEST_F(CameraTest, FollowsTheScreenAndFindsTheMainCamera) {
    auto& screen = w.Get<Screen>();
    EXPECT_EQ(screen.width(), 1080);
    EXPECT_EQ(screen.height(), 1920);
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 1920}));
    EXPECT_TRUE(screen.SetResolution(540, 960, true));
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 540, 960})) << "an unset safe area follows the size";
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f, "half resolution");
    screen.SetSafeArea({0, 40, 540, 880});
    EXPECT_EQ(screen.safeArea().yMax(), 920);
    EXPECT_FALSE(screen.SetSize(0, 100));
    EXPECT_EQ(screen.width(), 540) << "a refused size keeps the old one";

    cam->orthographic = true;
    cam->orthographicSize = 8;
    // orthographicSize is half the visible height, so y = 8 is the top edge at depth 50 as at any
    // other.
    ExpectNear(cam->WorldToViewportPoint({0, 8, 50}), {0.5f, 1, 50}, 1e-5f, "orthographic top edge");

    EXPECT_EQ(Camera::main(w), cam);
    w.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(w), cam) << "only a camera tagged MainCamera is main";
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(w), nullptr);
}

// The camera keeps what it derives from its pose, field of view, viewport and the screen;
// after any of them changes it must answer as a camera that never projected anything.
TEST_F(CameraTest, KeptProjectionFollowsEveryInput) {
    const Vector3 points[] = {{0.3f, -1.7f, 9}, {-4, 2.5f, 31}};
    Vector3 euler{0, 0, 0};
    // Builds a second camera with the same settings and wants equal values, with no tolerance.
    // Position is not copied: both cameras stay where they were created, so a step that moves cam
    // would have to pass its position on too.
    auto same = [&](const char* what) {
        GameObject* go = w.CreateObject("fresh");
        go->transform()->SetEulerAngles(euler);  // the same call gives the same bits
        Camera* fresh = go->AddComponent<Camera>();
        fresh->fieldOfView = cam->fieldOfView;
        fresh->orthographic = cam->orthographic;
        fresh->orthographicSize = cam->orthographicSize;
        fresh->rect = cam->rect;
        for (const Vector3& p : points) {
            Vector3 a = cam->WorldToScreenPoint(p), b = fresh->WorldToScreenPoint(p);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << what;
            Vector3 c = cam->ScreenToWorldPoint(a), d = fresh->ScreenToWorldPoint(a);
            EXPECT_TRUE(c.x == d.x && c.y == d.y && c.z == d.z) << what;
        }
        EXPECT_EQ(cam->aspect(), fresh->aspect()) << what;
        w.DestroyImmediate(go);
    };
    // Makes cam project once before anything changes, so the later steps meet results it may have
    // kept.
    same("at rest");
    cam->transform()->SetEulerAngles({0, 0, 0});
    same("at rest, set again");
    euler = {20, 35, 0};
    cam->transform()->SetEulerAngles(euler);
    same("turned");
    cam->fieldOfView = 40;
    same("narrower field of view");
    cam->rect = Rect{0, 0, 0.5f, 1};
    same("half the viewport");
    w.Get<Screen>().SetSize(720, 1280);
    same("another screen size");
    cam->orthographic = true;
    same("orthographic");
}

}  // namespace
