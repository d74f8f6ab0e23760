/*
 * Checks the state behind what is drawn, not the picture: materials and lines, particle playback,
 * the camera shake and world text. The tests set up objects in the fixture's world and advance it
 * with Steps where time matters, 0.1 seconds a step unless told otherwise. Refused calls that log
 * an error are caught by a log sink, so a test can count them after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/render/CameraShake.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/MaterialLibrary.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextMesh.hpp"

using namespace platform;

namespace {

struct RenderStateTest : ::testing::Test {
    World w;
    std::vector<std::string> errors;
    void SetUp() override {
        // Copies the text because a string_view does not own it; messages of other levels are
        // dropped here.
        w.SetLogSink([this](LogLevel l, std::string_view text) {
            if (l == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void Steps(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) w.Step(dt);
    }
};

TEST_F(RenderStateTest, MaterialChangesStayOnTheirOwnRenderer) {
    auto& lib = w.Get<MaterialLibrary>();
    Material body("Standard", "slime_body");
    body.SetColor("_EmissionColor", Color::Black());
    lib.Register("Material/slime_body", body);
    auto asset = lib.Load("Material/slime_body");
    ASSERT_TRUE(asset);
    EXPECT_EQ(lib.Load("Material/slime_body"), asset) << "one shared asset per path";

    auto* a = w.CreateObject("a")->AddComponent<SkinnedMeshRenderer>();
    auto* b = w.CreateObject("b")->AddComponent<SkinnedMeshRenderer>();
    a->SetSharedMaterials({asset, asset});
    b->SetSharedMaterial(asset);
    const Color ice{0.4392157f, 1, 1, 1};
    // materials() hands out this renderer's own copies of the shared asset, so writing to both
    // slots leaves the asset and b as they were.
    for (const auto& m : a->materials()) m->SetColor("_EmissionColor", ice);
    EXPECT_EQ(a->materials().size(), 2u);
    EXPECT_EQ(a->materials()[1]->GetColor("_EmissionColor"), ice);
    EXPECT_EQ(a->material()->name, "slime_body (Instance)");
    EXPECT_EQ(b->material()->GetColor("_EmissionColor"), Color::Black()) << "another object keeps its look";
    EXPECT_EQ(asset->GetColor("_EmissionColor"), Color::Black()) << "the asset is untouched";
    EXPECT_EQ(a->materials()[0], a->materials()[0]) << "instances are made once";

    auto swap = std::make_shared<Material>("Sprites/Default", "grey");
    a->SetMaterial(swap);
    // An assigned material is used as it is, with no copy made, unlike a shared one.
    EXPECT_EQ(a->material(), swap.get());
    EXPECT_EQ(a->materials()[1]->GetColor("_EmissionColor"), ice) << "a swap replaces only the first";
    EXPECT_FALSE(swap->HasProperty("_Level"));
    // An unknown property reads as 0 without logging an error: the count below is still 1 after
    // the failed load.
    EXPECT_FLOAT_EQ(swap->GetFloat("_Level"), 0);

    EXPECT_FALSE(lib.Load("Material/dissolve/missing"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Material/dissolve/missing"), std::string::npos);

    auto* line = w.CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(1);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(1, {4, 5, 6});
    EXPECT_EQ(errors.size(), 2u) << "a point beyond the line is an error";
    line->SetPositionCount(2);
    EXPECT_EQ(line->GetPosition(0), (Vector3{1, 2, 3}));
    // The refused write left nothing behind: a point gained by growing the line starts at zero,
    // while point 0 keeps its value.
    EXPECT_EQ(line->GetPosition(1), (Vector3{0, 0, 0}));
}

TEST_F(RenderStateTest, ParticleSystemsPlayForTheirDurationWithTime) {
    GameObject* burst = w.CreateObject("burst");
    auto* ps = burst->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    // Adding the component already started it, and the duration can't be set while it emits, so it
    // is stopped first.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->loop = false;
    ps->SetDuration(1.0f);
    ps->stopAction = ParticleSystemStopAction::Disable;
    ps->Play();
    ps->SetDuration(3.0f);  // refused while playing
    EXPECT_FLOAT_EQ(ps->duration(), 1.0f);
    Steps(9);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->time(), 0.9f, 1e-5f);
    w.SetTimeScale(0);
    Steps(5);
    EXPECT_TRUE(ps->isPlaying()) << "held while time is stopped";
    w.SetTimeScale(1);
    // Nine steps gave 0.9 seconds and the five at time scale 0 added nothing, so this one reaches
    // the duration of 1.0 and ends the system.
    Steps(1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(burst->activeSelf()) << "the stop action hides the object";
    burst->SetActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "shown again, it plays again";

    // Stopping a looping system lets its last particles live out their lifetime.
    GameObject* flame = w.CreateObject("flame");
    auto* outer = flame->AddComponent<ParticleSystem>();
    auto* inner = w.CreateObject("sparks", flame->transform())->AddComponent<ParticleSystem>();
    outer->startLifetime = 0.5f;
    Steps(30);
    EXPECT_TRUE(outer->isPlaying());
    std::vector<ParticleSystem::EmissionModule*> rates;
    for (ParticleSystem* p : flame->GetComponentsInChildren<ParticleSystem>()) rates.push_back(&p->emission());
    // The search includes flame itself as well as its child, hence two.
    ASSERT_EQ(rates.size(), 2u);
    for (auto* e : rates) e->rateOverTime = 0;
    EXPECT_FLOAT_EQ(inner->emission().rateOverTime, 0);
    outer->Stop();
    EXPECT_FALSE(outer->isEmitting());
    EXPECT_TRUE(outer->isPlaying());
    // Accepted although isPlaying is still true: unlike at the refusal above, emission has ended
    // and only the last particles' lifetime is running out.
    outer->SetDuration(2.0f);
    EXPECT_FLOAT_EQ(outer->duration(), 2.0f) << "stop, set the duration, play again";
    EXPECT_FALSE(inner->isPlaying()) << "children stop too; with no lifetime at once";
    // Five steps of 0.1 cover the start lifetime of 0.5.
    Steps(5);
    EXPECT_FALSE(outer->isPlaying());
    outer->Play(false);
    outer->Pause(false);
    Steps(3);
    EXPECT_TRUE(outer->isPaused());
    EXPECT_NEAR(outer->time(), 0, 1e-6f);
}

TEST_F(RenderStateTest, CameraShakeStartsWhenItsEffectIsShownOnlyWhileEnabled) {
    GameObject* effect = w.CreateObject("hit_effect");
    auto* shake = effect->AddComponent<CameraShake>();
    EXPECT_EQ(shake->shakeCount(), 1);
    EXPECT_TRUE(shake->isShaking());
    Steps(4);
    EXPECT_FALSE(shake->isShaking());
    shake->SetEnabled(false);
    // Hiding and showing the object would start a second shake if the component were enabled.
    effect->SetActive(false);
    effect->SetActive(true);
    EXPECT_EQ(shake->shakeCount(), 1) << "a disabled shake stays still";
}

}  // namespace

TEST_F(RenderStateTest, WorldTextShowsOnItsObject) {
    GameObject* gate = w.CreateObject("Gate");
    GameObject* number = w.CreateObject("Stage", gate->transform());
    auto* text = number->AddComponent<TextMesh>();
    EXPECT_FALSE(text->visible()) << "nothing to show yet";
    text->SetText("12");
    EXPECT_TRUE(text->visible());
    EXPECT_EQ(gate->GetComponentInChildren<TextMesh>()->text(), "12");
    text->SetText("");  // a room number of -1 shows nothing
    EXPECT_FALSE(text->visible());
    text->SetText("13");
    // Hiding the parent hides the text but does not clear it.
    gate->SetActive(false);
    EXPECT_FALSE(text->visible());
    EXPECT_EQ(text->text(), "13");
}
