/*
 * Supplies the base test class that boots a whole battle world and drives it frame by frame. SetUp
 * creates the managers in dependency order, builds the room and adds the player's content; a
 * derived test then calls StartBattle to choose the character and EnterRoom to play the entry
 * until control is handed over. Time advances only through Step and StepSeconds, so a test decides
 * exactly when it looks at the state. Warnings and errors logged on the way are gathered and
 * turned into failures at the end.
 */
#pragma once
// A battle World for the player: the packaged tables, the account with a chosen loadout, the
// player's content (every character, portal, joystick, bars, camera rig), the seams of the room
// loop, enemies, relics and popups, and one room: a flat floor with its navigation mesh, a
// camera box and a start point. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/Stage.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "battle/StageManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/battle/player/PlayerContent.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm::test {

// The fixed seed makes the world's random draws start alike in each test. The content folder comes
// from the environment variable if it is set; otherwise the path is joined at compile time from
// QM_SOURCE_DIR, which must therefore be a string literal.
inline platform::WorldOptions BattleWorldOptions() {
    platform::WorldOptions o;
    o.seed = 7;
    const char* dir = std::getenv("QM_CONTENT_DIR");
    o.app.dataPath = dir ? dir : QM_SOURCE_DIR "/content";
    return o;
}

// Base of the player tests. A derived SetUp must call this one first, since StartBattle and
// EnterRoom rely on the managers and the room made here.
class PlayerWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    PlayerWorld() : world(BattleWorldOptions()) {}

    void SetUp() override {
        // Installed before anything is created, so that messages from the set-up itself are caught
        // too. Messages below Warning are ignored.
        world.SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Warning) errors.emplace_back(text);
        });
        // These values are static and outlive a test, so they are put back before the managers are
        // made.
        GameDataDefine::Reset();
        PlayerDataManager::_gPlayerHp = PlayerDataManager::_gPlayerAttack = 0;
        auto& layers = world.Get<platform::Layers>();
        // Index 8 is the layer BuildRoom gives to the floor, so the name has to be defined before
        // the room is built.
        layers.Define(8, "Floor");
        layers.Define(9, "Player");

        auto* tables = world.CreateObject("JsonDataManager")->AddComponent<JsonDataManager>();
        // Nothing after this makes sense without the tables, so a failed load ends the set-up here
        // with the loader's own message.
        ASSERT_TRUE(tables->IsLoaded()) << tables->GetLoadError();
        platform::GameObject* managers = world.CreateObject("Managers");
        scheduler = managers->AddComponent<CoroutineManager>();
        scheduler->StartCo();
        time = managers->AddComponent<TimeManager>();
        account = managers->AddComponent<GameDataManager>();
        // The account starts with fresh, empty battle and progress records and eight common stat
        // levels of 0. Tests write their own cash, progress and items on top.
        account->_saveLocalData_Battle = std::make_shared<SaveLocalData_Battle>();
        account->_saveGameDataProgress = std::make_shared<SaveGameData_Progress>();
        account->_inGameDataUserLevel._listCommonStatLv.assign(8, 0);
        characters = managers->AddComponent<PlayerDataManager>();
        stages = managers->AddComponent<StageManager>();
        enemies = managers->AddComponent<EnemyManager>();
        relics = managers->AddComponent<RelicManager>();
        hud = managers->AddComponent<UIManager>();
        popups = managers->AddComponent<PopupManager>();
        runInfo = managers->AddComponent<GameInfoManager>();
        texts = managers->AddComponent<TextEffectManager>();
        store = managers->AddComponent<ServerDataManager>();
        // Fills in the settings only if the component has not already made its own.
        if (!store->_saveLocalData_Settings)
            store->_saveLocalData_Settings = std::make_shared<SaveLocalData_Settings>();
        BuildRoom();
        // Added last, once the managers and the room are in place; the single step after it lets
        // the new objects live through one frame before a test touches them.
        content::battle::AddPlayerManagers(world);
        Step(1);
    }

    // Makes a logged warning fail the test even if its own checks passed. A test that expects a
    // warning has to clear `errors` before it ends.
    void TearDown() override {
        for (const std::string& e : errors) ADD_FAILURE() << "error logged: " << e;
    }

    // The floor box is 1 high and centred at y = -0.5, which puts its surface at y = 0. Its 40 by
    // 60 area is the same rectangle as the navigation mesh, x from -20 to 20 and z from -30 to 30,
    // so a change of size has to be made in the floor, the offset box and the mesh together.
    void BuildRoom() {
        platform::GameObject* roomObject = world.CreateObject("Room_1");
        room = roomObject->AddComponent<Stage>();
        floor = world.CreateObject("Floor", roomObject->transform());
        floor->SetLayer(8);
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->SetSize({40, 1, 60});
        platform::GameObject* box = world.CreateObject("OffsetBox", roomObject->transform());
        box->AddComponent<platform::BoxCollider>()->SetSize({40, 1, 60});
        box->AddComponent<Stage_OffsetBox>();
        platform::GameObject* start = world.CreateObject("PlayerStart", roomObject->transform());
        // Ten units inside the near edge at z = -30. The entry tests compare the player's position
        // with this point.
        start->transform()->SetPosition({0, 0, -20});
        room->_transPlayerStart = start;
        platform::NavMeshGeometry floorMesh;
        floorMesh.AddFloor(-20, -30, 20, 30);
        world.Get<platform::NavMeshWorld>().Build(floorMesh);
    }

    // An equipped item of the account.
    void Equip(const std::string& no, int32_t level, int32_t leftRight = 0) {
        // Builds the item from its table row; an unknown number fails the test here instead of
        // putting a null item into the inventory.
        EquipPtr item = InGameData_Equip_Info::Create(no, *account->Tables());
        ASSERT_TRUE(item) << no;
        item->_iLv = level;
        item->_bUse = true;
        item->_iLeftRight = leftRight;
        account->GetGameData_Inven_Equip().push_back(item);
    }

    // The battle start-up's player part, in its order.
    void StartBattle(const std::string& character = "10001", int32_t level = 1) {
        // The lookup result is dereferenced at once, so the number must be one that the character
        // table contains.
        characters->SetPlayerNormalData(*characters->FindPlayerNormalData(character));
        (void)level;
        EquipmentManager::_this->StartGame();
        EpicOptionManager::_this->Init();
        PlayerManager::_this->Init();
        CameraMovement::_this->Init(0, 1);
        // The player can be fetched only after PlayerManager's Init, and `player` stays null until
        // then.
        player = PlayerManager::_this->GetPlayer();
        ASSERT_NE(player, nullptr);
    }

    // Enters the room and plays the portal and map-entry clips until the room starts.
    void EnterRoom() {
        // The room has to be the current one before the entry begins, because the player is placed
        // at this room's start point.
        stages->_scrCurrentMap = room;
        room->Init(1);
        PlayerManager::_this->EnterMapStart();
        // Gives up after 300 frames, which is 5 s; the entry itself takes about 90. The loop does
        // not run at all if the start flag is still set, so a test that enters a second time must
        // clear _bStageStart first.
        for (int i = 0; i < 300 && !stages->_bStageStart; ++i) Step(1);
        ASSERT_TRUE(stages->_bStageStart);
    }

    // Steps the world once per frame rather than once for the whole span, so coroutines, clips and
    // timers see the same frame length throughout.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // Frames of `seconds` (rounded).
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    platform::InputQueue& input() { return world.Get<platform::InputQueue>(); }
    // This and manager() dereference singletons that exist only after AddPlayerManagers has run.
    JoyStickMovement& stick() { return *JoyStickMovement::_this; }
    PlayerManager& manager() { return *PlayerManager::_this; }

    platform::World world;
    // The pointers from here on refer to objects living in `world` and own nothing. They are set
    // in SetUp, except for `player`, which StartBattle sets.
    CoroutineManager* scheduler = nullptr;
    TimeManager* time = nullptr;
    GameDataManager* account = nullptr;
    PlayerDataManager* characters = nullptr;
    StageManager* stages = nullptr;
    EnemyManager* enemies = nullptr;
    RelicManager* relics = nullptr;
    UIManager* hud = nullptr;
    PopupManager* popups = nullptr;
    GameInfoManager* runInfo = nullptr;
    TextEffectManager* texts = nullptr;
    ServerDataManager* store = nullptr;
    Stage* room = nullptr;
    platform::GameObject* floor = nullptr;
    Player* player = nullptr;
    std::vector<std::string> errors;
};

}  // namespace qm::test
