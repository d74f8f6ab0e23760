// Tutorials: the click lock and boxes of a step, the battle chain's skill prompt, and the
// lobby queue with its highlights and finish action; every finished step uploads PROGRESS.
#include <gtest/gtest.h>

#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/BattleTestSupport.hpp"
#include "battle/Gate.hpp"
#include "battle/Player.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "platform/physics/Collider.hpp"
#include "progress/GameInfoManager.hpp"
#include "battle/PlayerManager.hpp"
#include "battle_ui/PopupTutorial.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "content/lobby/LobbyScreens.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/EventSystem.hpp"
#include "progress/AccountTestSupport.hpp"
#include "progress/SaveGameData.hpp"

namespace qm::test {
namespace {

// With 60 frames to the second, the waits of 65 frames in these tests last about 1.08 s, just over
// the one-second click lock.
constexpr float kFrame = 1.0f / 60.0f;
using T = TUTORIAL_TYPE;

// Runs the tutorial manager with the lobby's canvas on a signed-in account and no battle. Tests
// start steps, call the skip handlers directly, and read the outcome from the canvas, the
// account's tutorial flags and the uploads the server received.
class TutorialTest : public AccountTest {
  protected:
    TutorialManager* t = nullptr;
    PopupTutorial* box = nullptr;

    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(SignIn());
        // Signing in makes requests of its own; dropping them lets the upload counts start from
        // zero.
        server.requests.clear();
        t = world->CreateObject("TutorialManager")->AddComponent<TutorialManager>();
        content::lobby::BuildLobbyTutorialCanvas(*world, *t);
        // Each row pairs a tutorial's value with its texts, and a step takes one accepted tap per
        // text. Row 21 is different: the skill prompt switches between its two texts by the gauge.
        t->_listData = {{7, {"start"}},        {8, {"inven1", "inven2"}}, {10, {"char1", "char2"}},
                        {4, {"relic1", "relic2"}}, {17, {"store"}},        {21, {"fire", "wait"}}};
        // The text box is fetched after the canvas builder has been given the manager; before that
        // there is no box to rely on.
        box = t->_popup_Tutorial.get();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    bool CanvasShown() const { return t->_tutorialCanvaRaycaster->gameObject()->activeSelf(); }
    bool Highlight(int i) const { return t->_goHighLight_Main[static_cast<std::size_t>(i)]->activeSelf(); }
    const std::string& Down() const { return box->_txtDescDown->text(); }
    bool DownShown() const { return box->_goBgDown->activeSelf(); }
    bool UpShown() const { return box->_goBgUp->activeSelf(); }
    // The progress uploads (PROGRESS part) so far.
    int Uploads() const {
        int n = 0;
        for (std::size_t i = 0; i < server.requests.size(); ++i)
            if (server.TypesOf(i) == std::to_string(static_cast<int>(SaveDataType::PROGRESS))) ++n;
        return n;
    }
    bool Done(T type) const { return account->IsTutorial(type); }
    // What a touch at the screen's centre reaches ("" when no control takes it).
    std::string Touched() const {
        const auto& screen = world->Get<platform::Screen>();
        const platform::GameObject* go = world->Get<platform::EventSystem>().Raycast(
            {static_cast<float>(screen.width()) / 2, static_cast<float>(screen.height()) / 2});
        return go ? go->name() : "";
    }
};

// The second argument 1 opens the step in the top box; its next text then moves to the bottom box.
TEST_F(TutorialTest, TapsWithinTheFirstSecondDoNothingAndATopStepGoesOnInTheBottomBox) {
    t->StartBattleTutorial(T::InGame_Relic, 1);
    EXPECT_TRUE(CanvasShown());
    EXPECT_TRUE(t->_tutorialCanvaRaycaster->enabled()) << "touches stop at the canvas";
    EXPECT_TRUE(UpShown());
    EXPECT_FALSE(DownShown());
    EXPECT_EQ(box->_txtDescUp->text(), "relic1");
    // 50 frames are about 0.83 s, so the first skip falls inside the lock. The 15 more bring it to
    // 1.08 s and the same call then moves on.
    Step(50);
    t->BtnSkip();
    EXPECT_EQ(t->_iDescCount, 0) << "locked for the first second";
    Step(15);
    t->BtnSkip();
    EXPECT_EQ(t->_iDescCount, 1);
    EXPECT_TRUE(DownShown());
    EXPECT_FALSE(UpShown());
    EXPECT_EQ(Down(), "relic2");
    t->BtnSkip();  // the lock is armed only when a step starts
    EXPECT_FALSE(t->_bPlay);
    EXPECT_FALSE(CanvasShown());
    EXPECT_TRUE(Done(T::InGame_Relic));
    // Two texts were read but one upload was made: saving belongs to the end of the step, not to
    // each text.
    EXPECT_EQ(Uploads(), 1);
}

// Reading the skill step is followed by a second one, the prompt, which does not end by reading
// but by FinishBattleTutorial. Gauge values are set by hand, since no battle is running to fill
// them.
TEST_F(TutorialTest, TheSkillPromptFollowsTheGaugeLeavesTouchesToTheGameAndEndsOnceAtASkillKill) {
    auto* pm = world->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
    auto* skill = world->CreateObject("Skill")->AddComponent<SkillManager>();
    // The tutorial has to find the skill through the player manager, so the two are linked before
    // the step starts.
    pm->_scrPlayerSkill = skill;
    t->_listData.push_back({3, {"skill1"}});
    skill->_fGageRatio = 1;  // a full gauge, as the skill's own routine shows it
    t->StartBattleTutorial(T::InGame_Skill, 0);
    Step(65);
    EXPECT_EQ(Touched(), "BtnSkip") << "a step's text takes every touch";
    t->BtnSkip();
    ASSERT_FALSE(t->_bPlay);
    // Nothing starts the prompt explicitly; with the gauge full it comes up by itself within these
    // two frames.
    Step(2);
    EXPECT_EQ(t->_eTutorialType, T::InGame_Skill_Fire);
    EXPECT_TRUE(CanvasShown());
    EXPECT_FALSE(t->_tutorialCanvaRaycaster->enabled()) << "the prompt lets touches through";
    // The stick and the skill button stay in reach: a missed skill must not lock the step.
    EXPECT_EQ(Touched(), "") << "the prompt's box takes the touches meant for the game";
    EXPECT_TRUE(box->_goAction->activeSelf());
    EXPECT_EQ(box->_txtAction->text(), "fire");
    // The prompt reads the gauge again each frame: an empty one turns the text to "wait" and a
    // full one back to "fire".
    skill->_fGage = 0, skill->_fGageRatio = 0;  // fired
    Step();
    EXPECT_EQ(box->_txtAction->text(), "wait");
    skill->_fGageRatio = 1;  // a full gauge, as the skill's own routine shows it
    Step();
    EXPECT_EQ(box->_txtAction->text(), "fire");

    // The skill step read above has already uploaded once, so the count is compared with this
    // value and not with zero.
    const int before = Uploads();
    t->FinishBattleTutorial(T::InGame_Skill_Fire);
    EXPECT_EQ(t->_eTutorialType, T::END);
    EXPECT_TRUE(Done(T::InGame_Skill_Fire));
    EXPECT_FALSE(CanvasShown());
    // After the first call the current step is END, so this one finds nothing to finish and must
    // not save again.
    t->FinishBattleTutorial(T::InGame_Skill_Fire);  // a second kill by the same skill
    EXPECT_EQ(Uploads(), before + 1);
}

// The step being shown stays at the head of the queue until its last text is read; then it is
// saved and the next one starts.
TEST_F(TutorialTest, TheLobbyQueueShowsOneStepAtATimeAndRunsItsFinishActionAfterTheLast) {
    int finished = 0;
    t->StartMainTutorial(T::GameStartBtn);
    t->SetFinishAction([&] { ++finished; });
    // Adding 100 makes the outcome readable: a final count of 1 means the first action ran once
    // and this one never did.
    t->SetFinishAction([&] { finished += 100; });  // the first one stays
    EXPECT_TRUE(Highlight(0));
    EXPECT_TRUE(UpShown()) << "the start button's text is in the top box";
    t->StartMainTutorial(T::Inven);
    t->StartMainTutorial(T::Inven);
    // Inven was asked for twice but is queued once.
    EXPECT_EQ(t->_listTutorialType, (std::vector<T>{T::GameStartBtn, T::Inven}));
    EXPECT_EQ(t->_eTutorialType, T::GameStartBtn) << "Inven waits behind the step showing";
    Step(65);
    t->BtnSkipMain();
    EXPECT_TRUE(Done(T::GameStartBtn));
    EXPECT_FALSE(Highlight(0));
    EXPECT_EQ(t->_eTutorialType, T::Inven);
    EXPECT_TRUE(DownShown()) << "the inventory's texts are in the bottom box";
    EXPECT_EQ(Down(), "inven1");
    EXPECT_EQ(finished, 0);
    // This skip comes in the very frame Inven started, so its own lock swallows it even though the
    // first step's lock had long run out.
    t->BtnSkipMain();
    EXPECT_EQ(t->_iDescCount, 0) << "the next step has its own lock";
    Step(65);
    // One wait is enough for both texts, because moving to the second text within a step does not
    // lock again.
    t->BtnSkipMain();
    t->BtnSkipMain();
    EXPECT_TRUE(Done(T::Inven));
    EXPECT_TRUE(t->_listTutorialType.empty());
    EXPECT_FALSE(CanvasShown());
    // The action waits for an empty queue; it had not run when the first of the two steps ended.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Uploads(), 2);
}

// The highlight follows the text on show, so it has to be switched off both when the text changes
// and when the step ends.
TEST_F(TutorialTest, TheCharacterStepMovesItsHighlightAndUnlockStepsWaitForTheNotice) {
    t->StartMainTutorial(T::Character);
    EXPECT_TRUE(Highlight(1));
    Step(65);
    t->BtnSkipMain();
    EXPECT_FALSE(Highlight(1));
    EXPECT_TRUE(Highlight(5));
    t->BtnSkipMain();
    EXPECT_FALSE(Highlight(5));

    t->_listData.push_back({22, {"time attack"}});
    int modeMenu = 0;
    t->_actionOpenModeMenu = [&] { ++modeMenu; };
    // A reservation only notes the step. The call without an argument is what starts it, so the
    // caller decides when the notice is out of the way.
    t->ReservationMainTutorial(T::TimeAttack_Unlock);
    EXPECT_FALSE(t->_bPlay) << "reserved, not started";
    t->StartMainTutorial();
    EXPECT_TRUE(Highlight(6));
    Step(65);
    t->BtnSkipMain();
    // Reading the unlock step to its end calls the mode menu action, once.
    EXPECT_EQ(modeMenu, 1);
    EXPECT_TRUE(Done(T::TimeAttack_Unlock));
}


// The tutorial battle: the chain of steps in the order the game's conditions start them.
class TutorialBattleTest : public BattleTest {
  protected:
    TutorialManager* t = nullptr;
    // Mode and tables must be complete before StartBattle, since the battle is built from them.
    // The manager is the battle's own, so its texts can be put in only afterwards.
    void SetUp() override {
        BattleTest::SetUp();
        GameDataDefine::_eMode = Mode::TUTORIAL_BATTLE;
        StageData s;
        // Enemy_Set 104 ties this stage to the three wave rows below. Relic_Exp_Const 50 is the
        // amount the relic step's 60 percent is taken from.
        s.Chapter_No = 0, s.Stage_No = 1, s.Stage_Type = 2, s.Enemy_Set = 104, s.Mode = 1;
        s.Relic_Exp_Const = 50, s.Relic_Exp_Coe = 10;
        tables->listStageData.push_back(s);
        for (int wave = 1; wave <= 3; ++wave) tables->listStageWaveData.push_back({104, wave, 0.0f, 3});
        tables->listStageEnemyNormal.push_back({0, 1, 1001, 1, 1});
        StartBattle({FixtureRoom(0, "Tutorial")});
        t = TutorialManager::_this.get();
        t->_listData = {{1, {"move1", "move2"}}, {2, {"attack"}}, {4, {"relic"}}, {5, {"pick"}},
                        {3, {"skill"}}, {21, {"fire", "wait"}}, {6, {"portal"}}};
    }
    // Frames without the fixture's own relic pick: the tutorial covers the offer first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Each round waits out the lock and taps once, until no step is playing, so it works for any
    // number of texts. The lock must run on unscaled time, because a step holds the game at time
    // scale 0 while these frames pass.
    void ReadAll() {
        while (t->_bPlay) {
            Frames(65);
            world->Get<platform::InputQueue>().Tap("TutorialCanvas/PopupTutorial/BtnSkip");
            Frames(1);
        }
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // Takes the two characters after "step ", so a one-digit number keeps the blank behind it:
        // "1 " but "21". Expected values have to be written the same way.
        for (const std::string& line : TraceWith("tutorial: step"))
            if (line.find("shown") != std::string::npos) out.push_back(line.substr(line.find("step ") + 5, 2));
        return out;
    }
};

// Each step is started by bringing about its condition in the game and not by calling a start
// method, so the test breaks if a condition stops leading to its step. The conditions must come in
// this order.
TEST_F(TutorialBattleTest, TheChainRunsMoveAttackRelicPickSkillPromptAndPortalInOrder) {
    ASSERT_TRUE(StepUntil([&] { return t->_bPlay; }));
    EXPECT_EQ(t->_eTutorialType, T::InGame_Move);
    EXPECT_EQ(world->time().timeScale, 0) << "a step holds the game";
    ReadAll();
    ASSERT_TRUE(t->_goFlag->activeSelf()) << "the flag stands from the second text";
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 0) << "the enemies wait for the flag";
    // The player reaches the flag.
    platform::Collider* body = PlayerManager::_this->GetPlayer()->GetComponentInChildren<platform::Collider>();
    // The trigger is called by hand with the player's collider in place of walking the player to
    // the flag.
    t->_goFlag->GetComponent<Bullet_CollisionAction>()->OnTriggerEnter(body);
    EXPECT_FALSE(t->_goFlag->activeSelf());
    EXPECT_EQ(t->_eTutorialType, T::InGame_Attack);
    EXPECT_TRUE(t->_goIndicator->activeSelf());
    ReadAll();
    EXPECT_GT(world->time().timeScale, 0);
    // Two seconds of game time, now that it runs again, for the first enemies to appear.
    Frames(120);
    EXPECT_GT(Enemies().GetCreatedEnemyCount(), 0);

    GameInfoManager::_this->_fRelicExp = 29;  // below 60 % of 50
    Frames(5);
    EXPECT_FALSE(t->_bPlay);
    // 60 percent of 50 is 30 and the limit itself counts: 29 starts nothing, 30 starts the relic
    // step.
    GameInfoManager::_this->_fRelicExp = 30;
    Frames(2);
    ASSERT_EQ(t->_eTutorialType, T::InGame_Relic);
    EXPECT_TRUE(t->_popup_Tutorial->_goBgUp->activeSelf()) << "the relic step starts in the top box";
    ReadAll();

    PopupRelicAcquire& offer = *PopupRelicAcquire::_this;
    offer.PossibleTouch();  // the relic offer is up and takes touches
    Frames(2);
    ASSERT_EQ(t->_eTutorialType, T::InGame_RelicSelect);
    ReadAll();
    // The tutorial goes by this flag, so clearing it stands for picking a card and lets the chain
    // go on.
    offer._bPossibleTouch = false;  // a card taken
    Frames(2);

    SkillManager* skill = PlayerManager::_this->_scrPlayerSkill.get();
    ASSERT_NE(skill, nullptr);
    // Handing over one whole skill charge is what makes the skill step start within the next two
    // frames.
    skill->UseGage(skill->GetSkillCharge());
    Frames(2);
    ASSERT_EQ(t->_eTutorialType, T::InGame_Skill);
    ReadAll();
    Frames(2);
    ASSERT_EQ(t->_eTutorialType, T::InGame_Skill_Fire);
    t->FinishBattleTutorial(T::InGame_Skill_Fire);  // a skill kill
    EXPECT_FALSE(t->_bPlay);

    // The kill is repeated on each check because the stage has three waves, and enemies of a later
    // one may not exist yet at the first.
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms().GetGate()->IsGateOn();
    }));
    // 0.9 s stays just short of the second the gate must have been open, so a step starting too
    // early would be caught.
    StepSeconds(0.9f);
    EXPECT_NE(t->_eTutorialType, T::InGame_Portal) << "a second of open gate first";
    ASSERT_TRUE(StepUntil([&] { return t->_bPlay; }, 60));
    EXPECT_EQ(t->_eTutorialType, T::InGame_Portal);
    EXPECT_TRUE(t->_goPortal->activeSelf());
    ReadAll();
    EXPECT_FALSE(account->IsTutorial(T::InGame_Portal)) << "the last gate saves the portal step";
    // The order shown is not that of the numbers: relic 4 and pick 5 come before skill 3 and its
    // prompt 21.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1 ", "2 ", "4 ", "5 ", "3 ", "21", "6 "}));
    for (T done : {T::InGame_Move, T::InGame_Attack, T::InGame_Relic, T::InGame_RelicSelect, T::InGame_Skill,
                   T::InGame_Skill_Fire})
        EXPECT_TRUE(account->IsTutorial(done)) << static_cast<int>(done);
    // Entering the gate is called directly. Unlike the six steps checked above, the portal step is
    // saved by this and not by reading its text.
    Rooms().GetGate()->PlayerEnter();
    Step(2);
    EXPECT_TRUE(account->IsTutorial(T::InGame_Portal));
}

}  // namespace
}  // namespace qm::test
