// In-run NPCs: the roll after a clear, the placement in front of the gate shown once the gate
// is in view, and the offers of each kind with their fallbacks.
#include <set>

#include "abilities/RelicManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/Gate.hpp"
#include "battle/RunTestSupport.hpp"
#include "battle/Stage.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/render/Camera.hpp"
#include "progress/SaveGameData.hpp"

namespace qm::test {
namespace {

// Fixture of the NPC tests: one room, one gate, one camera and a relic pool filled by hand. A test
// sets the roll with Chances, the relics in possession with Own, and the offer tables with a list
// in `tables` followed by a call of Tables.
class NpcTest : public RunFixture {
protected:
    std::shared_ptr<JsonData_Total> tables = std::make_shared<JsonData_Total>();
    CharacterManager* npcs = nullptr;
    RelicManager* relics = nullptr;
    PopupManager* popups = nullptr;
    platform::GameObject* gateGo = nullptr;
    platform::Camera* cam = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        GameDataDefine::_eGameMode = GameMode::NORMAL;
        auto* managers = w->CreateObject("NpcManagers");
        relics = managers->AddComponent<RelicManager>();
        popups = managers->AddComponent<PopupManager>();
        // The pool holds the numbers the offers below are expected to name: 150, 151 and 160 come
        // from table rows, 178 and 179 are the devil's fallbacks, 101 is the tomb raider's
        // fallback and 115 the doctor's fixed relic.
        for (const char* no : {"101", "115", "150", "151", "160", "178", "179"}) {
            RelicData r;
            r.No = no;
            relics->_listRelicDataClone.push_back(r);
        }
        content::battle::AddCharacterManager(*w);
        npcs = CharacterManager::_this.get();
        npcs->Init();
        GameDataManager::_this->_saveGameDataProgress = std::make_shared<SaveGameData_Progress>();
        // The run is in chapter 1. The store test depends on this differing from the account's
        // cleared chapter, which it sets to 3.
        stages->_iChapterNum = 1;

        // A room whose gate is at (0, 0, 20) and a camera the test turns towards or away from it.
        auto* room = w->CreateObject("Room");
        auto* stage = room->AddComponent<Stage>();
        gateGo = w->CreateObject("Gate", room->transform());
        gateGo->transform()->SetPosition({0, 0, 20});
        stage->_scrGate = gateGo->AddComponent<Gate>();
        stages->_scrCurrentMap = stage;
        auto* camGo = w->CreateObject("Main Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<platform::Camera>();
        camGo->transform()->SetPosition({0, 10, 0});
        // The camera starts with the gate behind it, so an NPC stays hidden until a test calls
        // Look(true).
        Look(false);
        w->CreateObject("Rig")->AddComponent<CameraMovement>();
        Frame();
        // Drops whatever was logged while the scene was put together, so the list starts empty for
        // the test body.
        errors.clear();
    }
    // The camera stands at z = 0, between the two targets: z = 20 is the gate itself, z = -20 the
    // point straight behind.
    void Look(bool atGate) {
        cam->transform()->LookAt(atGate ? platform::Vector3(0, 0, 20) : platform::Vector3(0, 0, -20));
    }
    // Each test that uses this fills the lists of `tables` first and calls it afterwards.
    void Tables() {
        auto* data = NpcDataManager::_this.get();
        data->Init(tables);
    }
    // Appends one entry per number and removes nothing. Calling it twice with the same number
    // therefore leaves two copies, which is how the tomb raider test gets from one owned level to
    // two.
    void Own(std::initializer_list<const char*> nos) {
        for (const char* no : nos) {
            RelicData r;
            r.No = no;
            relics->_listAcquireRelicData.push_back(r);
        }
    }
    // Replaces the whole roll table. Index i is written as kind i + 1, so {0, 0, 1, 0} gives kind
    // 3 a chance of 1 and the others none.
    void Chances(std::vector<float> chances) {
        npcs->_listNPCChanceData.clear();
        for (std::size_t i = 0; i < chances.size(); ++i)
            npcs->_listNPCChanceData.push_back({GameDataDefine::GetModeNo(), 1, static_cast<int32_t>(i + 1), chances[i]});
    }
    // Reduces the popup's relic pointers to their numbers, in order; a null entry becomes "none"
    // instead of being dereferenced.
    std::vector<std::string> Offer() {
        std::vector<std::string> out;
        for (const RelicData* r : popups->_listNpcRelicOffer) out.push_back(r ? r->No : "none");
        return out;
    }
};

TEST_F(NpcTest, ChancesSummingToZeroShowNoNpcAndSeventyPercentShowOneInSevenOfTen) {
    Chances({0, 0, 0, 0});
    EXPECT_FALSE(npcs->EnableRandomNPC(1));
    EXPECT_FALSE(npcs->_bNpcEnable);

    Chances({0.7f});  // the store only
    int shown = 0;
    for (int i = 0; i < 1000; ++i) {
        if (npcs->EnableRandomNPC(1)) ++shown;
        // Closes the NPC again so that each of the 1000 rolls starts with none enabled.
        npcs->DisableNpc();
    }
    // At a chance of 0.7 the count spreads by about 14.5 around 700, so the margin of 50 is more
    // than three times that.
    EXPECT_NEAR(shown, 700, 50);
}

TEST_F(NpcTest, ADrawnTombRaiderNeedsAnOwnedRelicOrNoNpcShows) {
    // A chance of 1 makes the draw certain, so the owned relic is the one thing that differs
    // between the two calls.
    Chances({0, 0, 1, 0});
    EXPECT_FALSE(npcs->EnableRandomNPC(1));
    EXPECT_FALSE(npcs->_bNpcEnable);
    Own({"150"});
    EXPECT_TRUE(npcs->EnableRandomNPC(1));
    EXPECT_TRUE(npcs->_bNpcEnable);
}

TEST_F(NpcTest, TheNpcStandsBeforeTheGateAndShowsOnlyOnceTheGateIsInView) {
    // Enables the devil directly, without the roll, so the test does not depend on chance.
    npcs->EnableNpc(NPCType::DEVIL);
    CharacterNpc* devil = npcs->_scrNpc_Devil.get();
    EXPECT_TRUE(npcs->_bNpcEnable);
    // Two units nearer to the origin than the gate at z = 20.
    EXPECT_EQ(devil->transform()->position(), platform::Vector3(0, 0, 18));
    // Half a second with the gate out of view: the NPC counts as enabled from the first moment,
    // but its object and collider stay off.
    Frames(30);
    EXPECT_FALSE(devil->gameObject()->activeSelf());
    EXPECT_FALSE(devil->_col->enabled());
    Look(true);
    Frames(2);
    EXPECT_TRUE(devil->gameObject()->activeSelf());
    EXPECT_TRUE(devil->_col->enabled());  // the object makes itself touchable once shown

    // Touched by the player: the offer goes to the popup, which closes and opens the gate.
    auto* body = playerGo->AddComponent<platform::SphereCollider>();
    devil->TriggerAction(body);
    EXPECT_EQ(Offer().size(), 2u);
    EXPECT_FALSE(npcs->_bNpcEnable);
    EXPECT_FALSE(devil->gameObject()->activeSelf());
    bool gateOpened = false;
    // The gate's opening is read from the world's trace text. The flag is or-ed over the lines, so
    // one matching line anywhere is enough.
    for (const auto& line : w->trace().lines()) gateOpened |= line.find("gate open") != std::string::npos;
    EXPECT_TRUE(gateOpened);
}

TEST_F(NpcTest, AClosedNpcIsNotShownLaterByItsGateCheck) {
    npcs->EnableNpc(NPCType::STORE);
    // Lets the gate check run with the camera turned away before the NPC is closed. A check that
    // survived DisableNpc would show the store as soon as the camera turns to the gate.
    Frames(2);
    npcs->DisableNpc();
    Look(true);
    Frames(3);
    EXPECT_FALSE(npcs->_scrNpc_Store->gameObject()->activeSelf());
}

TEST_F(NpcTest, ADevilWithEveryRowAtItsLimitOffersTheTwoFallbacksInEitherOrder) {
    DevilRewardData row;
    row.Chance = 1, row.Reward_Relic_A = "150", row.Relic_A_Own_Limit = 1, row.Reward_Relic_B = "151",
    row.Relic_B_Own_Limit = 1;
    tables->listDevilRewardData = {row};
    Tables();
    // Owning one of each meets both limits of 1, so the only row can give neither relic.
    Own({"150", "151"});
    // Collects ordered pairs, so the comparison fails if an order is missing and also if a pair
    // such as 178 with 178 turns up. Forty rounds are plenty for both orders to appear.
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 40; ++i) {
        const auto p = CharacterNpc::BuildDevilOffer(1);
        seen.insert({p.a ? p.a->No : "none", p.b ? p.b->No : "none"});
    }
    EXPECT_EQ(seen, (std::set<std::vector<std::string>>{{"178", "179"}, {"179", "178"}}));

    // Relic A from its row, none for B: B falls back by the draw, even onto A's own number.
    relics->_listAcquireRelicData.clear();
    // With the list cleared first, 150 is below its limit again and 151 is not, so the row can
    // supply A but not B.
    Own({"151"});
    std::set<std::string> bs;
    for (int i = 0; i < 40; ++i) {
        const auto p = CharacterNpc::BuildDevilOffer(1);
        EXPECT_EQ(p.a->No, "150");
        bs.insert(p.b->No);
    }
    EXPECT_EQ(bs, (std::set<std::string>{"178", "179"}));
}

TEST_F(NpcTest, ATombRaiderRowCountsItsLevelsAgainstTheLimitAndFallsBackToTheFirstRelic) {
    TombRewardData row;
    row.Chance = 1, row.Reward_Relic = "160", row.Own_Limit = 4, row.Reward_Qty = 3;
    tables->listTombRewardData = {row};
    Tables();
    Own({"160"});  // 1 + 3 <= 4
    // The level is drawn from 1 up to the row's quantity of 3; sixty rounds leave practically no
    // chance that one of the three values is missed.
    std::set<int> levels;
    for (int i = 0; i < 60; ++i) {
        const auto [relic, level] = CharacterNpc::BuildTombRaiderOffer(1);
        EXPECT_EQ(relic->No, "160");
        levels.insert(level);
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
    // The second copy raises the count to 2, the row drops out, and the offer becomes 101, the
    // front entry of the pool from SetUp, at level 1.
    Own({"160"});  // 2 + 3 > 4
    const auto [relic, level] = CharacterNpc::BuildTombRaiderOffer(1);
    EXPECT_EQ(relic->No, "101");
    EXPECT_EQ(level, 1);
}

TEST_F(NpcTest, TheDoctorOffersTheFixedRelicAndTheStoreItsCurrentChaptersWares) {
    DoctorRewardData doc;
    doc.Relic_No = "150", doc.Chance = 1, doc.Own_Limit = 1, doc.Unlock_Chapter = 3;
    tables->listDoctorRewardData = {doc};
    // Ware numbers are chapter * 100 + i, so 100 to 103 belong to chapter 1 and 300 to 303 to
    // chapter 3, and the first digit tells which chapter a ware came from.
    for (int chapter : {1, 3})
        for (int i = 0; i < 4; ++i) {
            StoreRewardData s;
            s.Chapter_No = chapter, s.Chance = 1, s.Reward_No = std::to_string(chapter * 100 + i);
            tables->listStoreRewardData.push_back(s);
        }
    Tables();
    // The doctor's row unlocks at chapter 3 and the run is in chapter 1, so 150 can be offered
    // only if the account's progress is what gets compared.
    GameDataManager::_this->_saveGameDataProgress->_iFinalClearChapter = 3;  // the account is further on

    npcs->_scrNpc_Doctor->TriggerAction(playerGo->AddComponent<platform::SphereCollider>());
    EXPECT_EQ(Offer(), (std::vector<std::string>{"115", "150"}));  // the doctor reads chapter 3

    npcs->_scrNpc_Store->TriggerAction(playerGo->GetComponent<platform::SphereCollider>());
    // Chapter 1 has four rows of equal chance and the store shows three. The set below then proves
    // that no ware was drawn twice.
    ASSERT_EQ(popups->_listNpcStoreOffer.size(), 3u);
    std::set<std::string> wares;
    for (const StoreRewardData* s : popups->_listNpcStoreOffer) wares.insert(s->Reward_No);
    EXPECT_EQ(wares.size(), 3u);
    for (const std::string& no : wares) EXPECT_EQ(no[0], '1') << no;  // chapter 1, the current one

    // Only the player's collider opens an offer.
    popups->_listNpcStoreOffer.clear();
    // The rock carries the same collider type as the player, so only the object it belongs to can
    // make the difference.
    npcs->_scrNpc_Store->TriggerAction(w->CreateObject("Rock")->AddComponent<platform::SphereCollider>());
    EXPECT_TRUE(popups->_listNpcStoreOffer.empty());
}

}  // namespace
}  // namespace qm::test
