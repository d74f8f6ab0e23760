// The room loop on the three-room fixture: order of the steps, the clear that waits for drops,
// the run file, the resume, random numbering and the end of the run.
#include "battle/BattleTestSupport.hpp"
#include "battle/Player.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/DropItem.hpp"
#include "battle/ItemManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/RenderSettings.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm::test {
namespace {

// Adds nothing to BattleTest. PlayRoom clears the current room and goes through its gate; tests
// that must stop at the open gate step with KillAll instead.
class RoomLoopTest : public BattleTest {};

TEST_F(RoomLoopTest, ARunPlaysItsRoomsInOrderAndEndsWithTheResultsAndOneSave) {
    StartBattle();
    // PlayRoom leaves by the gate, so each pass finds the number one higher. After the third room
    // there is no next one and the run finishes.
    for (int room = 1; room <= 3; ++room) {
        ASSERT_EQ(Rooms()._iCurrentStageNo, room);
        ASSERT_TRUE(PlayRoom()) << "room " << room;
    }
    // Comparing the whole list checks two things at once: the run was won, and the finish was
    // reported a single time.
    EXPECT_EQ(PopupManager::_this->_listFinish, std::vector<bool>{true});

    // Each room: entered, started, cleared, run written, gate open, gate entered; in order.
    std::vector<std::string> steps;
    // Reduces the trace to the milestones of the loop. The key for entering a room includes the
    // opening bracket, so a gate entered line matches its own key alone and is not collected
    // twice. The text up to the closing bracket of the prefix is cut off before comparing.
    for (const auto& line : world->trace().lines())
        for (const char* key : {"entered (", "started", "cleared", "run in progress written", "gate open",
                                "gate entered", "the run is won"})
            if (line.find(key) != std::string::npos && line.find("run over") == std::string::npos)
                steps.push_back(line.substr(line.find("] ") + 2));
    // The order within a room matters: the run is written before the gate opens, so a player who
    // can leave a room has its clear on file.
    const std::vector<std::string> expected = {"battle: room 1 entered (\"Instant\", type 1)",
                                               "battle: room 1 started, the player has control",
                                               "battle: room 1 cleared",
                                               "battle: run in progress written (room 1)",
                                               "battle: room 1 gate open",
                                               "battle: room 1 gate entered",
                                               "battle: room 2 entered (\"Wave\", type 2)",
                                               "battle: room 2 started, the player has control",
                                               "battle: room 2 cleared",
                                               "battle: run in progress written (room 2)",
                                               "battle: room 2 gate open",
                                               "battle: room 2 gate entered",
                                               "battle: room 3 entered (\"Boss\", type 3, boss)",
                                               "battle: room 3 started, the player has control",
                                               "battle: room 3 cleared",
                                               "battle: run in progress written (room 3)",
                                               "battle: room 3 gate open",
                                               "battle: room 3 gate entered",
                                               "battle: last room left, the run is won"};
    EXPECT_EQ(steps, expected);

    // One request with the six parts; its confirmation resets the run and lets the results leave.
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), "0,2,4,5,6,8");
    // Sending the request is not enough; the save counts as finished once the server's answer
    // arrives, which ConfirmSaves delivers.
    EXPECT_FALSE(GameManager::_this->IsSaveFinish());
    ConfirmSaves();
    EXPECT_TRUE(GameManager::_this->IsSaveFinish());
    EXPECT_EQ(account->GetFinalClearChapterNo(), 1);
    // Chapter 0 marks that no run is in progress, so there is nothing left to resume.
    EXPECT_EQ(account->_saveLocalData_Battle->_iAfootChapter, 0);
    // The results leave on their exit; a first clear shows the next chapter's relics first.
    auto& input = world->Get<platform::InputQueue>();
    input.Tap("PopupCanvas/PopupFinish/Result/BtnExit");
    Step(2);
    // The first exit has not changed the mode yet, because the relic popup of a first clear stands
    // between the results and the lobby. Its own button makes the change.
    EXPECT_NE(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME);
    input.Tap("PopupCanvas/PopupFinish/RelicUnlock/BtnHome");
    Step(2);
    EXPECT_EQ(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME);
}

TEST_F(RoomLoopTest, TheClearWaitsForTheDropsBeforeSavingAndOpeningTheGate) {
    StartBattle();
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    // A drop still on its way holds the clear.
    auto* held = world->CreateObject("HeldDrop")->AddComponent<DropItem>();
    ItemManager::_this->_listDropItem.emplace_back(held);
    // The clear flag rises as soon as the enemies are gone; the save and the gate come later, and
    // it is that gap the held drop stretches.
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms()._bStageClear;
    }));
    // Reads the file itself and not the account's memory, so it tells what a restart would find.
    auto savedRoom = [&] {
        SaveLocalData_Battle saved;
        EXPECT_TRUE(platform::FromJsonText(FileText("save_local_battle.sav"), saved));
        return saved._iAfootStage;
    };
    // Thirty frames are far more than the two needed once the drop is released, so the closed gate
    // shows a real wait and not a short delay.
    Step(30);
    EXPECT_FALSE(Rooms().GetGate()->IsGateOn());
    EXPECT_EQ(savedRoom(), 0);
    // Reports the drop as having reached the player, which removes the last thing the clear was
    // waiting for.
    ItemManager::_this->AbsorbToPlayerFinish(held);
    Step(2);
    EXPECT_TRUE(Rooms().GetGate()->IsGateOn());
    EXPECT_EQ(savedRoom(), 1);
}

TEST_F(RoomLoopTest, TheRunFileIsReadBackAndAResumedRunEntersItsRoomWithTheGateOpenAndNothingSpawned) {
    StartBattle();
    ASSERT_TRUE(PlayRoom());
    ASSERT_TRUE(PlayRoom());
    // Room 2 cleared: the file holds the run at room 2 with the room numbering and the run's gold.
    SaveLocalData_Battle saved;
    ASSERT_TRUE(platform::FromJsonText(FileText("save_local_battle.sav"), saved));
    EXPECT_EQ(saved._iAfootChapter, 1);
    EXPECT_EQ(saved._iAfootStage, 2);
    EXPECT_EQ(saved._listStageList, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(saved._iMode, 1);
    EXPECT_EQ(saved._iCharacterHP, 1000);
    EXPECT_GT(saved._iKillNormal_Achieve, 0);

    // The next start of the app reads the file and resumes.
    NewWorld();
    account->Init(tables);
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(account->_saveLocalData_Battle->_iAfootStage, 2);
    // As the lobby's resume: the run's chapter, then the scene.
    GameDataDefine::_gSelectedChapter = account->_saveLocalData_Battle->_iAfootChapter;
    // REPLAY must be set before StartBattle, which then enters the saved room instead of room 1.
    // The mode turns into GAME_SCENE once the room has started, as checked below.
    GameDataDefine::_eMode = Mode::REPLAY;
    StartBattle();
    EXPECT_EQ(Rooms()._iCurrentStageNo, 2);
    EXPECT_TRUE(Rooms().GetGate()->IsGateOn());
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    // The resumed room counts as cleared from the start. Without that it would spawn its enemies
    // again and let the player fight it twice.
    EXPECT_TRUE(Rooms()._bStageClear);
    EXPECT_EQ(GameDataDefine::_eMode, Mode::GAME_SCENE);
    Step(120);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 0);
    EXPECT_EQ(GameInfoManager::_this->GetDropGold(), saved._iAcquireGold);
    // The open gate leads on to room 3, which plays as usual.
    Rooms().GetGate()->PlayerEnter();
    ASSERT_TRUE(StepUntil([&] { return Rooms()._iCurrentStageNo == 3 && Rooms()._bStageStart; }));
    EXPECT_GT(Enemies().GetCreatedEnemyCount(), 0);
}

TEST_F(RoomLoopTest, AResumeToARoomNoRoomIsNumberedSaysSo) {
    StartBattle();
    ASSERT_TRUE(PlayRoom());
    NewWorld();
    account->Init(tables);
    ASSERT_TRUE(SignIn());
    auto& run = *account->_saveLocalData_Battle;
    // Three entries make 3 a valid room number by count, yet the list holds 2 twice and no 3, so
    // the search for room 3 finds nothing.
    run._listStageList = {1, 2, 2};
    run._iAfootStage = 3;
    GameDataDefine::_gSelectedChapter = run._iAfootChapter;
    GameDataDefine::_eMode = Mode::REPLAY;
    // Drops the warnings of the first start, so the search below sees those of the resumed one.
    warnings.clear();
    StartBattle();
    // Looks for a part of the text in any warning, so other warnings around it do not matter.
    const auto said = [&](const std::string& text) {
        return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) { return w.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("no room of the level is numbered 3 (the rooms are numbered 1 2 2)")) << (warnings.empty() ? "" : warnings.back());
    EXPECT_FALSE(said("rooms 1 to")) << "room 3 is in range; its number is what is missing";
}

TEST_F(RoomLoopTest, RandomNumberingKeepsBossRoomsInPlaceAndAResumeGetsTheSameNumbers) {
    GameDataDefine::_gSelectedChapter = 2;
    std::vector<content::battle::LevelRoom> rooms;
    for (int i = 0; i < 10; ++i) rooms.push_back(FixtureRoom(i, "Room_" + std::to_string(i + 1)));
    StartBattle(rooms, true);
    // The list is in level order: numbers[4] is the number given to the fifth room of the level,
    // not the fifth room played.
    std::vector<int32_t> numbers;
    for (auto& room : Rooms()._listMap) numbers.push_back(room->GetStageNo());
    // The boss rooms are the fifth and the tenth, and the draw must leave them with their own
    // numbers.
    EXPECT_EQ(numbers[4], 5);
    EXPECT_EQ(numbers[9], 10);
    std::vector<int32_t> sorted = numbers;
    // Sorting shows that the draw is a permutation: a number given twice or left out would break
    // the equality.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_NE(numbers, sorted) << "the seeded draw should move some room";
    EXPECT_EQ(account->_saveLocalData_Battle->_listStageList, numbers);
    // Room 1 is the room drawn number 1.
    EXPECT_EQ(Rooms().GetStage(),
              Rooms()._listMap[std::find(numbers.begin(), numbers.end(), 1) - numbers.begin()].get());

    // Clearing room 1 writes the run file, numbering included, so there is something to resume
    // after the restart.
    ASSERT_TRUE(PlayRoom());
    NewWorld();
    account->Init(tables);
    ASSERT_TRUE(SignIn());
    GameDataDefine::_eMode = Mode::REPLAY;
    StartBattle(rooms, true);
    std::vector<int32_t> resumed;
    for (auto& room : Rooms()._listMap) resumed.push_back(room->GetStageNo());
    // A fresh draw on resume could put the saved room number on another room, so the saved list
    // has to win over shuffling even though it is switched on again.
    EXPECT_EQ(resumed, numbers);
}

TEST_F(RoomLoopTest, WithoutShufflingRoomsAreNumberedInLevelOrder) {
    GameDataDefine::_gSelectedChapter = 2;
    std::vector<content::battle::LevelRoom> rooms;
    for (int i = 0; i < 10; ++i) rooms.push_back(FixtureRoom(i, "Room_" + std::to_string(i + 1)));
    StartBattle(rooms, false);
    // List positions start at 0 and room numbers at 1, hence k + 1.
    for (size_t k = 0; k < Rooms()._listMap.size(); ++k)
        EXPECT_EQ(Rooms()._listMap[k]->GetStageNo(), int32_t(k + 1));
}

TEST_F(RoomLoopTest, TheGateShowsTheNextNumberOrTheBossIconAndNothingOnTheLastRoom) {
    StartBattle();
    // A function and not a stored pointer, so every use asks for the gate of the room current at
    // that moment.
    auto gate = [&] { return Rooms().GetGate(); };
    ASSERT_TRUE(PlayRoom());  // room 1's gate led to room 2
    // PlayRoom would walk through the gate; here the room is cleared by hand to look at the gate
    // while it is open.
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return gate()->IsGateOn();
    }));
    // Room 2's gate leads to the boss room: icon on, no number.
    EXPECT_TRUE(gate()->_goBossIcon->activeSelf());
    EXPECT_FALSE(gate()->_tmStage_Next->gameObject()->activeSelf());
    EXPECT_EQ(gate()->_tmStage->_strText, "2");
    gate()->PlayerEnter();
    ASSERT_TRUE(StepUntil([&] { return Rooms()._iCurrentStageNo == 3; }));
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return gate()->IsGateOn();
    }));
    // No room follows, so both the icon and the next number stay off even though this gate is open
    // as well.
    EXPECT_FALSE(gate()->_goBossIcon->activeSelf());
    EXPECT_FALSE(gate()->_tmStage_Next->gameObject()->activeSelf());
}

TEST_F(RoomLoopTest, APlayerEnteringTheGateWhileAnNpcIsShownStays) {
    StartBattle();
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms().GetGate()->IsGateOn();
    }));
    CharacterManager::_this->_bNpcEnable = true;
    Rooms().GetGate()->PlayerEnter();
    // Waits long enough for a room change to show, had the gate accepted the player.
    Step(120);
    EXPECT_EQ(Rooms()._iCurrentStageNo, 1);
    CharacterManager::_this->_bNpcEnable = false;
    // The same call now works, so a refused entry must not use up the gate's single passage.
    Rooms().GetGate()->PlayerEnter();
    EXPECT_TRUE(StepUntil([&] { return Rooms()._iCurrentStageNo == 2; }));
}

TEST_F(RoomLoopTest, TheFirstRoomOffersTheStartRewardOnlyFromTheSecondClearedChapterOn) {
    for (int32_t cleared : {0, 1, 2, 5}) {
        SCOPED_TRACE(cleared);
        // Each value needs a fresh world, so the fixture is set up and torn down by hand inside
        // the loop. The SetUp after the loop gives the framework's own TearDown a world to take
        // down.
        SetUp();
        account->GetSaveGameData_Progress()->_iFinalClearChapter = cleared;
        StartBattle();
        ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
        // The values lie on both sides of the limit: 0 and 1 cleared chapters give no reward, 2
        // and 5 give one.
        EXPECT_EQ(PopupManager::_this->_iStartRewardCount, cleared >= 2 ? 1 : 0);
        if (cleared >= 2) {
            // The room's enemies wait for a card to be taken.
            EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 0);
            // Taking a card closes the reward, and the enemies may appear within the next two
            // frames.
            world->Get<platform::InputQueue>().Tap("PopupCanvas/PopupStartReward/Card1");
            Step(2);
        }
        EXPECT_GT(Enemies().GetCreatedEnemyCount(), 0);
        ASSERT_TRUE(PlayRoom());
        ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
        EXPECT_EQ(PopupManager::_this->_iStartRewardCount, cleared >= 2 ? 1 : 0) << "only the first room";
        TearDown();
    }
    SetUp();
}

TEST_F(RoomLoopTest, LaterRoomsHealByTheEpicShareAndThePlayTimeCountsPlayedSeconds) {
    StartBattle();
    // Set by hand after StartBattle, because the options are collected from the loadout while the
    // battle starts.
    EpicOptionManager::_this->_fHealStageUp = 0.1f;
    Player* player = PlayerManager::_this->GetPlayer();
    player->SetHp(500);
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    EXPECT_EQ(player->GetCurrentHp(), 500) << "no heal in the first room";
    StepSeconds(3.0f);
    ASSERT_TRUE(PlayRoom());
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    // The share is taken from the maximum of 1000: 500 + 0.1 x 1000 = 600. A share of the current
    // HP would give 550.
    EXPECT_EQ(player->GetCurrentHp(), 600);
    // A lower bound, because the time spent clearing the room is added to the 3 s waited.
    EXPECT_GE(account->_saveLocalData_Battle->_iPlayTime_Achieve, 3);
}

TEST_F(RoomLoopTest, AFailedWriteOfTheRunFileKeepsThePreviousFileWhole) {
    StartBattle();
    ASSERT_TRUE(PlayRoom());
    // Taken after room 1, so the file holds a good run that the failing write of room 2 could
    // damage.
    const std::string before = FileText("save_local_battle.sav");
    world->Get<platform::PersistentFiles>().InjectWriteFault(platform::WriteFault{10});
    // The gate still opens although the write fails: a storage error costs the saved progress of
    // this room but does not lock the player in.
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms().GetGate()->IsGateOn();
    }));
    EXPECT_EQ(FileText("save_local_battle.sav"), before);
    world->Get<platform::PersistentFiles>().InjectWriteFault(std::nullopt);
    // Writes the same run again without the fault. The file now differs, which shows that it
    // stayed equal before because of the fault and not because there was nothing new to write.
    account->SetAfootGameData();
    EXPECT_NE(FileText("save_local_battle.sav"), before);
}

TEST_F(RoomLoopTest, APlayerColliderLeavesThroughTheOpenGateOnlyOnce) {
    StartBattle();
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    auto* body = world->CreateObject("PlayerBody");
    body->SetTag("Player");
    body->SetLayer(platform::LayerMask::NameToLayer("Player"));  // the gate meets the player's layer only
    body->AddComponent<platform::SphereCollider>();
    // The body is placed on the gate while it is closed, so the overlap begins before the opening.
    // The gate has to notice a player already standing in it, not just one who walks in later.
    body->transform()->SetPosition(Rooms().GetGate()->transform()->position());
    Step(10);
    EXPECT_TRUE(Rooms()._bStageStart) << "a closed gate does not end the fight";
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return !Rooms()._bStageStart;  // the gate opened under the player, who went through
    }));
    EXPECT_EQ(TraceWith("gate entered").size(), 1u);
    // The body still overlaps the gate during these frames, so a repeated entry would add a second
    // line and a second fade.
    Step(30);
    EXPECT_EQ(TraceWith("gate entered").size(), 1u);
    EXPECT_EQ(TraceWith("fade: out").size(), 1u);
}

TEST_F(RoomLoopTest, TheHealCoefficientIsFixedForTheRun) {
    StartBattle();
    // The value is 2 x (1 - 0.5) = 1. It is read again after a room has been played, when a fresh
    // calculation could give another result.
    const float coe = Rooms().GetChapterHealCoe();
    EXPECT_FLOAT_EQ(coe, 2 * (1 - 0.5f));  // computed while no room is entered yet
    ASSERT_TRUE(PlayRoom());
    EXPECT_FLOAT_EQ(Rooms().GetChapterHealCoe(), coe);
}

TEST_F(RoomLoopTest, TheLightsAndTheAmbientFollowTheGameMode) {
    struct Case {
        GameMode mode;
        bool light, hell;
    };
    // Exactly one of the two lights is on in either mode, and the ambient colour goes with it.
    for (const Case& c : {Case{GameMode::NORMAL, true, false}, Case{GameMode::HELL, false, true}}) {
        SetUp();
        GameDataDefine::_eGameMode = c.mode;
        StartBattle();
        EXPECT_EQ(Rooms()._goLight->activeSelf(), c.light);
        EXPECT_EQ(Rooms()._goLight_Hell->activeSelf(), c.hell);
        EXPECT_EQ(world->Get<platform::RenderSettings>().ambientSkyColor,
                  c.hell ? Rooms()._ambientSkyColor_Hell : Rooms()._ambientSkyColor);
        TearDown();
    }
    SetUp();
}

TEST_F(RoomLoopTest, TheDeveloperSwitchWrapsAroundTheRooms) {
    StartBattle();
    // The argument true steps back, so room 1 wraps to room 3; false steps forward, from 3 to 1
    // again.
    Rooms().MapChange(true);
    EXPECT_EQ(Rooms()._iCurrentStageNo, 3);
    EXPECT_TRUE(Rooms().GetStage()->gameObject()->activeSelf());
    EXPECT_EQ(Rooms().GetGate()->_tmStage->_strText, "3");
    Rooms().MapChange(false);
    EXPECT_EQ(Rooms()._iCurrentStageNo, 1);
    int active = 0;
    // Counts the active rooms in the whole list, because a switch that forgot to turn off the room
    // it left would still show the right room number.
    for (auto& room : Rooms()._listMap) active += room->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

TEST_F(RoomLoopTest, TheTutorialBattleEndsInTheLobbyWithThePortalStepDone) {
    GameDataDefine::_eMode = Mode::TUTORIAL_BATTLE;
    // The tutorial chapter 0: one wave room.
    StageData s;
    s.Chapter_No = 0, s.Stage_No = 1, s.Stage_Type = 2, s.Enemy_Set = 104, s.Mode = 1;
    tables->listStageData.push_back(s);
    // Every wave gets the same 20.0 in its row, so the difference between waves 1 to 3 and wave 4
    // comes from the tutorial's rules and not from the table.
    for (int wave = 1; wave <= 5; ++wave) tables->listStageWaveData.push_back({104, wave, 20.0f, 2});
    tables->listStageEnemyNormal.push_back({0, 1, 1001, 1, 1});
    StartBattle({FixtureRoom(0, "Tutorial")});
    TutorialManager::_this->_listData = {{1, {"move"}}, {2, {"attack"}}};
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    EXPECT_EQ(TutorialManager::_this->_eTutorialType, TUTORIAL_TYPE::InGame_Move);
    // A second of frames without an enemy: the spawning waits for the lesson and not for time.
    Step(60);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 0) << "nothing spawns before the movement lesson ends";
    TutorialManager::_this->FinishTutorial_Move();  // the player reached the flag
    TutorialManager::_this->FinishBattleTutorial(TUTORIAL_TYPE::InGame_Attack);
    // Waves 1 to 3 have no timer: each waits for a full kill; wave 4 runs on its timer.
    for (int wave = 1; wave <= 3; ++wave) {
        // Twice the 20.0 of the wave row, so a running timer would have moved the wave on. The
        // number still equals the current wave until KillAll clears it.
        StepSeconds(40.0f);
        EXPECT_EQ(ModeManager::_this->GetCurrentWave(), wave);
        KillAll();
        Step(2);
    }
    StepSeconds(0.2f);
    // The third kill moves on to wave 4, and this one does show a remaining time, checked a second
    // later.
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 4);
    StepSeconds(1.0f);
    EXPECT_GT(UIManager::_this->_fWaveTime, 0);
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms().GetGate()->IsGateOn();
    }));
    Rooms().GetGate()->PlayerEnter();
    Step(2);
    // The tutorial skips the results: leaving by the gate sends the progress save and goes
    // straight to the lobby.
    EXPECT_TRUE(PopupManager::_this->_listFinish.empty());
    ASSERT_FALSE(server.requests.empty());
    EXPECT_EQ(server.TypesOf(server.requests.size() - 1), "4");  // PROGRESS, with the portal step done
    EXPECT_EQ(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME);
    EXPECT_EQ(account->_saveLocalData_Battle->_iAfootChapter, 0);
}

TEST_F(RoomLoopTest, ADailyDungeonBeforeAnyClearedChapterStillHasOneRoom) {
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = ChallengeMode::GOLD;
    // The table has rows for three rooms, so the single room expected below cannot come from the
    // number of rows; it belongs to a player with no cleared chapter.
    for (int no = 1; no <= 3; ++no) {
        StageData s;
        s.Chapter_No = 1, s.Stage_No = no, s.Stage_Type = 1, s.Enemy_Set = 201, s.Mode = 4;
        tables->listStageData.push_back(s);
        tables->listStageEnemyNormal.push_back({1, no, 1001, 1, 4});
    }
    account->GetSaveGameData_Progress()->_iFinalClearChapter = 0;
    const std::string before = FileText("save_local_battle.sav");
    takeChallengePicks = true;
    StartBattle();
    EXPECT_EQ(Rooms()._iLastStageNo, 1);
    // The only room is also the last, so leaving it wins the run at once.
    ASSERT_TRUE(PlayRoom());
    EXPECT_EQ(PopupManager::_this->_listFinish, std::vector<bool>{true});
    // A challenge never writes the run in progress.
    EXPECT_EQ(FileText("save_local_battle.sav"), before);
}

}  // namespace
}  // namespace qm::test
