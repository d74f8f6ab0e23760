// The battle camera: room limits from the camera box and the view markers, following with a
// glide or a jump, the boss tour, the floor distance and the sounds' point, and the shake.
#include "battle/CameraOffsetBox.hpp"
#include "battle/PlayerFixture.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/PostProcessVolume.hpp"

namespace qm::test {
namespace {

using platform::Vector3;

// The tests start a battle, enter a room and drive the one CameraMovement instance, partly through
// its methods and partly by writing its fields, then run frames and read the rig back. The room's
// box and the view markers give limits, the target's position is clamped to them, and the rig
// moves to that point plus a fixed z offset. The shake works on the camera parent's local
// position, one level below the rig, so following and shaking can be checked apart. Changes to the
// target or the shake show only after a step has run.
class Camera : public PlayerWorld {
  protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        StartBattle();
        EnterRoom();
    }
    CameraMovement& rig() { return *CameraMovement::_this; }
    Vector3 RigPos() { return rig().transform()->position(); }
    platform::GameObject* Object(const char* name, Vector3 p) {
        platform::GameObject* go = world.CreateObject(name);
        go->transform()->SetPosition(p);
        return go;
    }
};

TEST_F(Camera, RoomLimitsComeFromTheCameraBoxLessTheHalfView) {
    // Box 40 x 60 at the origin; the markers stand 6 to each side, 8.6 ahead and 7.4 behind.
    EXPECT_NEAR(rig()._fOffsetDisR, 6, 1e-4f);
    EXPECT_NEAR(rig()._fOffsetDisL, 6, 1e-4f);
    EXPECT_NEAR(rig()._fOffsetDisT, 8.6f, 1e-4f);
    EXPECT_NEAR(rig()._fOffsetDisB, 7.4f, 1e-4f);
    // Each limit is the half side of the box less the marker's distance: 20 - 6 = 14 across, 30 -
    // 8.6 = 21.4 ahead and -30 + 7.4 = -22.6 behind.
    EXPECT_NEAR(rig()._fMaxX, 14, 1e-4f);
    EXPECT_NEAR(rig()._fMinX, -14, 1e-4f);
    EXPECT_NEAR(rig()._fMaxZ, 21.4f, 1e-4f);
    EXPECT_NEAR(rig()._fMinZ, -22.6f, 1e-4f);
    // The rig's z is the followed point's z plus this offset, and the offset is added after
    // clamping. The lowest and highest rig positions are therefore 8.4 below the z limits
    // themselves.
    EXPECT_FLOAT_EQ(rig()._fCamPosZ, -8.4f);
    // Entering jumps to the player without clamping.
    EXPECT_NEAR(RigPos().x, player->transform()->position().x, 1e-4f);
    EXPECT_NEAR(RigPos().z, player->transform()->position().z - 8.4f, 1e-4f);
}

TEST_F(Camera, FollowGlidesToTheClampedPointOrJumps) {
    // The point lies beyond both limits, 30 against 14 and 40 against 21.4, so the rig must come
    // to rest at the corner of the allowed area.
    platform::GameObject* far = Object("Far", {30, 0, 40});
    rig()._transTarget = far;
    const Vector3 before = RigPos();
    Step(1);
    const Vector3 one = RigPos();
    EXPECT_GT(one.x, before.x);
    EXPECT_LT(one.x, 14) << "a glide, not a jump";
    EXPECT_FLOAT_EQ(one.y, before.y) << "the rig keeps its height";
    StepSeconds(3);
    EXPECT_NEAR(RigPos().x, 14, 1e-2f);
    // The z limit holds for the followed point, not the rig: 21.4 - 8.4 = 13 is where the rig
    // ends.
    EXPECT_NEAR(RigPos().z, 21.4f - 8.4f, 1e-2f);

    rig().UseSlerp(false);
    // This target is inside the limits, so only the offset applies, and with the glide off a
    // single step must arrive.
    rig()._transTarget = Object("Near", {-3, 0, 2});
    Step(1);
    EXPECT_NEAR(RigPos().x, -3, 1e-4f);
    EXPECT_NEAR(RigPos().z, 2 - 8.4f, 1e-4f);
}

TEST_F(Camera, BossTourTurnsToEachBossAndBackToThePlayer) {
    rig().UseSlerp(false);
    // Both bosses stand inside the limits (10 < 14 and 15 < 21.4), so the expected positions need
    // no clamping.
    platform::GameObject* bosses[] = {Object("Boss_A", {10, 0, 10}), Object("Boss_B", {-10, 0, 15})};
    for (platform::GameObject* boss : bosses) {
        rig()._transTarget = boss;  // the boss routine writes the field
        StepSeconds(3);
        EXPECT_NEAR(RigPos().x, boss->transform()->position().x, 1e-3f);
        EXPECT_NEAR(RigPos().z, boss->transform()->position().z - 8.4f, 1e-3f);
    }
    rig().SetTarget(player->transform());
    Step(1);
    EXPECT_NEAR(RigPos().x, player->transform()->position().x, 1e-3f);
}

TEST_F(Camera, NarrowRoomCentresTheView) {
    platform::GameObject* boxObject = room->GetOffsetBox()->gameObject();
    // Half of 6 is 3, less than the 6 the view needs to each side. The plain formula would give a
    // maximum of -3 and a minimum of 3, so both limits become the centre, 0. The size has to
    // change before Init and EnableOffset, because the new limits are checked right after them.
    boxObject->GetComponent<platform::BoxCollider>()->SetSize({6, 1, 60});
    stages->_scrCurrentMap = room;
    room->Init(1);
    rig().EnableOffset(player->transform());
    EXPECT_FLOAT_EQ(rig()._fMinX, 0);
    EXPECT_FLOAT_EQ(rig()._fMaxX, 0);
    rig()._transTarget = Object("Side", {5, 0, 0});
    StepSeconds(2);
    EXPECT_NEAR(RigPos().x, 0, 1e-4f) << "no sideways movement";
}

TEST_F(Camera, SoundsFollowTheFloorPointAtTheScreenCentreAndNothingMovesWithoutATarget) {
    platform::GameObject* audio = Object("AudioManager", {0, 0, 0});
    rig()._transAudioMng = audio;
    Step(1);
    const float distance = rig().GetDistanceCameraToScreenCenter();
    // The camera stands 17.8 above the floor point and looks down at 65 degrees, so the slanted
    // distance is 17.8 / 0.906, about 19.6.
    EXPECT_NEAR(distance, 17.8f / std::sin(65 * 3.14159265f / 180), 0.05f)
        << "to the floor point at height 0.2";
    const platform::Transform* parent = rig()._goCameraParent->transform();
    const Vector3 expected = parent->position() + parent->forward() * distance;
    EXPECT_NEAR(platform::math::Distance(audio->transform()->position(), expected), 0, 1e-3f);

    rig().DisableOffset();
    for (const auto& box : rig()._listOffBox) EXPECT_FALSE(box->gameObject()->activeSelf());
    const Vector3 rigAt = RigPos(), audioAt = audio->transform()->position();
    // The player moves after both positions are recorded, so a rig or sound point that still
    // followed would differ within the ten steps.
    player->transform()->SetPosition({5, 0, 5});
    Step(10);
    EXPECT_EQ(RigPos(), rigAt);
    EXPECT_EQ(audio->transform()->position(), audioAt);
}

TEST_F(Camera, FloorDistanceWithoutAFloorIsTheDefaultMeasuredOnce) {
    floor->SetActive(false);
    // Zero makes the next step measure again; any other value would be kept and hide the missing
    // floor.
    rig()._fDisCameraToScreenCenter = 0;
    Step(1);
    EXPECT_FLOAT_EQ(rig().GetDistanceCameraToScreenCenter(), 52.2f);
    // With the floor back, a new measurement would give a different distance, so an unchanged 52.2
    // shows that the stored value is used.
    floor->SetActive(true);
    Step(1);
    EXPECT_FLOAT_EQ(rig().GetDistanceCameraToScreenCenter(), 52.2f) << "cached";
}

TEST_F(Camera, ShakeRunsOnceForAFewRealFramesAndFollowsTheSetting) {
    platform::Transform* parent = rig()._goCameraParent->transform();
    const Vector3 rest = parent->localPosition();
    rig().Shake(0.21f);
    EXPECT_TRUE(rig()._bShake);
    Step(3);
    EXPECT_NE(parent->localPosition(), rest);
    // A restart here would need another 0.21 s and still be running after the 0.2 s below, so the
    // cleared flag proves that the second call did nothing.
    rig().Shake(0.21f);  // ignored while one runs
    StepSeconds(0.2f);
    EXPECT_FALSE(rig()._bShake);
    // The comparison is exact: the shake must put back the saved rest position, or small offsets
    // would add up over many shakes.
    EXPECT_EQ(parent->localPosition(), rest);

    // Paused: it ends in real time without moving the camera.
    time->Pause();
    rig().Shake(0.21f);
    Step(3);
    EXPECT_EQ(parent->localPosition(), rest);
    StepSeconds(0.2f);
    EXPECT_FALSE(rig()._bShake);
    time->Play();

    // With the setting at 0 the call must not even raise the flag, so no frame needs to run before
    // the check.
    store->_saveLocalData_Settings->_iOption_CameraShake = 0;
    rig().Shake(0.21f);
    EXPECT_FALSE(rig()._bShake);
}

TEST_F(Camera, PostProcessingFollowsTheEffectSetting) {
    rig().Init(1, 1);
    EXPECT_TRUE(rig()._postVolume->enabled());
    EXPECT_EQ(rig()._postVolume->profile, rig()._postProfile_H);
    // Only the first argument changes between the two calls, so it alone switches the layer and
    // the volume off.
    rig().Init(0, 1);
    EXPECT_FALSE(rig()._postLayer->enabled());
    EXPECT_FALSE(rig()._postVolume->enabled());
}

}  // namespace
}  // namespace qm::test
