// The joystick driven by scripted touches through the input queue (every style, the double
// tap and the aiming stick, two fingers, blocking), and the player's movement per physics step.
#include "battle/JoyStickSetter.hpp"
#include "battle/PlayerFixture.hpp"

namespace qm::test {
namespace {

using platform::Vector2;
using platform::Vector3;
using Style = JoyStickMovement::JoyStickStyle;

// Feeds scripted pointer and key events through the input queue and reads the state of the stick
// and the player after stepping the world. SetUp has to start the battle and enter a room before a
// touch is sent. Down, Drag and Up each queue one event and then step once, so an assertion after
// them sees the event handled. Time between touches matters: the press counter outlives the
// release of a single tap, so tests step past the double-tap window where they want a fresh first
// tap.
class JoyStick : public PlayerWorld {
  protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        StartBattle();
        EnterRoom();
    }
    void Down(Vector2 p, int finger = 0) {
        input().PointerDown(p, finger);
        Step(1);
    }
    void Drag(Vector2 p, int finger = 0) {
        input().PointerDrag(p, finger);
        Step(1);
    }
    void Up(Vector2 p, int finger = 0) {
        input().PointerUp(p, finger);
        Step(1);
    }
    // Press and release fall in separate steps, so the stick sees a held finger in between.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    static Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
    Vector2 Base() { return XY(stick()._goJoyStickBg->transform()->position()); }
    Vector2 Knob() { return XY(stick()._goJoyStick->transform()->position()); }
    bool Shown() { return stick()._goJoyStickBg->activeSelf() && stick()._goJoyStick->activeSelf(); }
};

void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(JoyStick, RestPositionAndTravelComeFromTheScreenAndTheStickImages) {
    EXPECT_EQ(stick()._vec3FixedJoyStickPos, (Vector3{540, 240, 0}))
        << "1080 x 1920: (width / 2, height / 8)";
    EXPECT_FLOAT_EQ(stick()._fStickRadius, 150) << "half the base's height";
    EXPECT_FLOAT_EQ(stick()._fStickRadius_Skill, 180) << "resolution setting off: half the aim base";
    store->_saveLocalData_Settings->_iOption_Resolution = 1;
    // Init works the radius out again from the changed setting: 180 becomes 360.
    stick().Init();
    EXPECT_FLOAT_EQ(stick()._fStickRadius_Skill, 360);
    EXPECT_EQ(stick()._eJoyStickStyle, Style::Fixed_Floating);
}

TEST_F(JoyStick, EveryStyleFollowsAFingerAndReleases) {
    const Vector2 rest{540, 240}, touch{300, 500}, far{300, 900};  // 400 px up: beyond the 150 px travel
    struct Case {
        Style style;
        bool shownAtRest;
        Vector2 baseDown, knobDragged, baseDragged;
        bool shownAfter;
        Vector2 baseAfter;
    };
    // The drag is (0, 400) from the press, cut to 150 px of travel. Floating puts the base at the
    // touch, so the knob stops at 500 + 150 = 650. Fixed keeps the base at rest and applies the
    // same offset there, 240 + 150 = 390. Dynamic leaves the knob under the finger at 900 and
    // pulls the base after it to 900 - 150 = 750. Fixed_Floating acts like Floating until the
    // release sends the base back to rest.
    const Case cases[] = {
        {Style::Floating, false, touch, {300, 650}, touch, false, touch},
        {Style::Fixed, true, rest, {540, 390}, rest, true, rest},
        {Style::Dynamic, false, touch, far, {300, 750}, false, {300, 750}},
        {Style::Fixed_Floating, true, touch, {300, 650}, touch, true, rest},
    };
    auto& setter = *world.FindObjectOfType<JoyStickSetter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        setter.ModeChanged(static_cast<int32_t>(c.style));
        Step(40);  // past the double-tap window of the previous case
        EXPECT_EQ(Shown(), c.shownAtRest);
        Down(touch);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(stick().IsJoyStick());
        ExpectNear(Base(), c.baseDown, "base at the press");
        Drag(far);
        EXPECT_TRUE(stick().IsDrag());
        ExpectNear(Knob(), c.knobDragged, "knob");
        ExpectNear(Base(), c.baseDragged, "base");
        EXPECT_NEAR(platform::math::Magnitude(stick()._vec3Joy), 1, 1e-5f);
        // Screen y becomes world z: the stick vector (0, 1, 0) turns into (0, 0, 1).
        EXPECT_EQ(stick().GetJoyStickDir(), (Vector3{0, 0, 1})) << "up the screen is forward on the ground";
        EXPECT_LE(platform::math::Distance(stick()._goJoyStick->transform()->position(),
                                           stick()._goJoyStickBg->transform()->position()),
                  stick()._fStickRadius + 1e-3f);
        Up(far);
        EXPECT_FALSE(stick().IsJoyStick());
        EXPECT_EQ(stick()._vec3Joy, (Vector3{0, 0, 0}));
        EXPECT_EQ(Shown(), c.shownAfter);
        ExpectNear(Base(), c.baseAfter, "base after the release");
        EXPECT_EQ(player->GetPlayerState(), PlayerState::IDLE);
    }
    setter.ModeChanged(7);  // not a style: nothing changes
    EXPECT_EQ(stick()._eJoyStickStyle, Style::Fixed_Floating);
}

TEST_F(JoyStick, SecondTapWithinHalfASecondIsADoubleTapThatAimsTheSkill) {
    SkillManager& skill = *manager().GetSkillManager();
    skill.StopAllCoroutines();  // the stick alone: the controller does not aim or cast here
    // Aiming on a double tap depends on this state; the last part of the test sets IMPOSSIBLE, and
    // the same gesture drives the move stick instead.
    skill._eSkillState = SkillState::POSSIBLE;
    const Vector2 p{500, 800};
    Tap(p);
    EXPECT_EQ(stick()._iPointDownCount, 1);
    // 0.4 s after the first tap is inside the half second, so the next press completes the pair.
    StepSeconds(0.4f);
    Down(p);
    EXPECT_TRUE(stick().IsDoubleClick());
    stick().EnableSkillJoyStick();  // the skill controller starts aiming
    EXPECT_TRUE(stick()._goJoyStickBg_Skill->activeSelf());
    EXPECT_FALSE(Shown()) << "the move stick is hidden while aiming";
    Drag({800, 800});
    EXPECT_EQ(stick().GetJoyStickDir_Skill(), (Vector3{1, 0, 0}));
    EXPECT_FALSE(stick().IsDrag()) << "the move stick is not touched";
    EXPECT_EQ(stick()._vec3Joy, (Vector3{0, 0, 0}));
    const Vector3 aimBase = stick()._goJoyStickBg_Skill->transform()->position();
    // The finger went 300 px, yet the knob stands 180 from its base, the aim radius with the
    // resolution setting off.
    EXPECT_NEAR(platform::math::Distance(stick()._goJoyStick_Skill->transform()->position(), aimBase), 180,
                1e-3f)
        << "the aim knob is always at full travel";
    Up({800, 800});
    // Releasing a double tap clears the counter, while a single tap leaves it at 1.
    EXPECT_EQ(stick()._iPointDownCount, 0);
    stick().DisableSkillJoyStick();
    EXPECT_FALSE(stick()._goJoyStickBg_Skill->activeSelf());
    EXPECT_TRUE(Shown());

    // A second tap after 0.6 s starts a new single tap.
    Tap(p);
    StepSeconds(0.6f);
    Down(p);
    EXPECT_EQ(stick()._iPointDownCount, 1);
    Up(p);

    // An impossible skill lets the double-tap drag move instead.
    StepSeconds(0.6f);
    // The 0.6 s just waited lets the earlier press expire. Otherwise the coming Tap would count as
    // the second one, and the Down after it as a first.
    skill._eSkillState = SkillState::IMPOSSIBLE;
    Tap(p);
    Down(p);
    EXPECT_TRUE(stick().IsDoubleClick());
    Drag({800, 800});
    EXPECT_TRUE(stick().IsDrag());
    Up({800, 800});
}

TEST_F(JoyStick, AimBaseStaysItsTravelInsideTheScreen) {
    // The press is 10 px from the left and top edges. The aim base is pushed inwards until its 180
    // px travel fits: x goes from 10 to 180, y from 1910 to 1740.
    input().PointerDown({10, 1910});
    Step(1);
    stick().SetJoyStickDir_Skill({1, 0, 0});
    stick().EnableSkillJoyStick();
    const Vector3 base = stick()._goJoyStickBg_Skill->transform()->position();
    EXPECT_FLOAT_EQ(base.x, 180);
    EXPECT_FLOAT_EQ(base.y, 1920 - 180);
}

TEST_F(JoyStick, UnblockingMakesTheFirstTapUnableToCompleteADoubleTap) {
    const Vector2 p{500, 800};
    stick().StopTouch(true);
    Tap(p);
    EXPECT_FALSE(stick().IsJoyStick()) << "blocked";
    EXPECT_EQ(stick()._iPointDownCount, 0);
    stick().StopTouch(false);
    // Leaving the block sets the counter to 2, as if a double tap were already under way. The
    // release of the next tap then clears it to 0, and the press after that counts as 1. Starting
    // from 0, that same press would have been the second of a pair.
    EXPECT_EQ(stick()._iPointDownCount, 2);
    Tap(p);
    EXPECT_EQ(stick()._iPointDownCount, 0);
    Down(p);
    EXPECT_EQ(stick()._iPointDownCount, 1) << "a single tap, not a double one";
    Up(p);
}

TEST_F(JoyStick, TwoFingersAreIgnoredUntilASingleFingerRelease) {
    Step(40);
    Down({500, 800});
    Drag({650, 800});
    EXPECT_EQ(stick()._vec3Joy, (Vector3{1, 0, 0}));
    Down({100, 100}, 1);
    // If accepted, this drag would turn the stick up the screen, as the finger is now straight
    // above its press point at (500, 800).
    Drag({500, 1200}, 0);
    EXPECT_EQ(stick()._vec3Joy, (Vector3{1, 0, 0})) << "drags with two fingers down are ignored";
    Up({100, 100}, 1);
    EXPECT_TRUE(stick().IsJoyStick()) << "the second finger's release is not the stick's";
    EXPECT_EQ(stick()._vec3Joy, (Vector3{1, 0, 0}));
    Up({500, 1200}, 0);
    EXPECT_FALSE(stick().IsJoyStick());
    EXPECT_EQ(stick()._vec3Joy, (Vector3{0, 0, 0}));
}

TEST_F(JoyStick, PlayerWalksOneSpeedPerPhysicsStepOnTheFloor) {
    const Vector3 start = player->transform()->position();
    EXPECT_NEAR(start.x, 0, 1e-4f);
    EXPECT_NEAR(start.z, -20, 1e-4f);
    Step(40);
    Down({500, 800});
    Drag({800, 800});  // right on the screen: +x on the ground
    const Vector3 from = player->transform()->position();
    const double fixedFrom = world.time().fixedTime;
    Step(30);
    const Vector3 to = player->transform()->position();
    // Frames and physics steps need not match, so the steps are counted from fixedTime. Adding 0.5
    // before the cast rounds to the nearest whole: a quotient of 24.999 gives 25, not 24.
    const int steps =
        static_cast<int>((world.time().fixedTime - fixedFrom) / world.time().fixedDeltaTime + 0.5);
    EXPECT_GT(steps, 20);
    // GetMoveSpeed is a distance per physics step here, so no delta time enters the product.
    EXPECT_NEAR(to.x - from.x, steps * player->GetMoveSpeed(), 1e-3f);
    EXPECT_FLOAT_EQ(to.y, start.y) << "the step has no vertical part";
    EXPECT_FLOAT_EQ(player->_vec3BeforePos.y, 0);
    EXPECT_NEAR(to.z, from.z, 1e-4f);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::WALK);
    EXPECT_EQ(player->GetPlayerAnimationState(), PlayerAnimationState::WALK);
    EXPECT_NEAR(player->transform()->forward().x, 1, 1e-4f) << "the player faces its way";

    // Back onto the touch point: still walking, but standing.
    Drag({500, 800});
    // The finger is back at its press point, so the stick has no direction to give. WALK persists
    // because the finger is still down; the release is what brings the idle animation.
    const Vector3 still = player->transform()->position();
    Step(10);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::WALK);
    EXPECT_EQ(player->transform()->position(), still);
    Up({500, 800});
    Step(2);
    EXPECT_EQ(player->GetPlayerAnimationState(), PlayerAnimationState::IDLE);

    // The floor's edge holds: the navigation mesh ends at x = 20.
    Down({500, 800});
    Drag({900, 800});
    StepSeconds(5);
    EXPECT_LE(player->transform()->position().x, 20.01f);
    Up({900, 800});
}

TEST_F(JoyStick, DevelopmentKeysDriveTheStick) {
    // With this flag cleared the keys below drive the stick: D moves the player towards +x and S
    // towards -z.
    manager()._bControlByMouse = false;
    const Vector3 from = player->transform()->position();
    input().KeyDown(platform::KeyCode::D);
    Step(20);
    EXPECT_GT(player->transform()->position().x, from.x + 0.5f);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::WALK);
    input().KeyUp(platform::KeyCode::D);
    Step(2);
    EXPECT_EQ(player->GetPlayerState(), PlayerState::IDLE);
    input().KeyDown(platform::KeyCode::S);
    Step(10);
    const float z = player->transform()->position().z;
    EXPECT_LT(z, from.z);
    input().KeyUp(platform::KeyCode::S);
    Step(3);
    // The stick must read zero after the key is released, or the ten steps that follow would carry
    // the player on.
    EXPECT_EQ(stick()._vec3Joy, (Vector3{0, 0, 0}));
    EXPECT_EQ(player->GetPlayerAnimationState(), PlayerAnimationState::IDLE);
    const Vector3 rest = player->transform()->position();
    Step(10);
    EXPECT_EQ(player->transform()->position(), rest);
}

}  // namespace
}  // namespace qm::test
