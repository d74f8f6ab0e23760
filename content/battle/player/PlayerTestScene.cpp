// "PlayerTestScene": a developer scene in which the player walks one flat room with a
// navigation mesh, driven by the input queue like a finger would, until the level scenes and
// the battle's own start-up exist. The trace notes each room start and every change of the
// player's control state with its position.
#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Stage.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "battle/StageManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/battle/player/PlayerContent.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace content::battle {

namespace {

using platform::World;

// The floor collider, the offset box and the navigation mesh all use this size, so they cover the
// same area: x from -20 to 20 and z from -30 to 30.
constexpr float kRoomWidth = 40, kRoomDepth = 60;

// Runs the player's part of the battle start-up once the scene's managers exist, enters the
// room, and traces what the player does.
class PlayerTestRun : public platform::Component {
  public:
    platform::Ref<qm::Stage> _room;

    // The order is deliberate: a character is chosen first, then equipment, options, the player
    // manager and the camera are initialised, and only then is the room made current, initialised
    // and entered. Apart from the character data, the managers are used without a null check, so
    // the scene builder must have created them all.
    void Start() override {
        qm::PlayerDataManager* characters = qm::PlayerDataManager::_this.get();
        // Falls back to the first character of the list, but only when none is selected yet and
        // the list is not empty.
        if (characters && !characters->GetPlayerNormalData() && !characters->_listPlayerNormalData.empty())
            characters->SetPlayerNormalData(*characters->_listPlayerNormalData.front());
        qm::EquipmentManager::_this->StartGame();
        qm::EpicOptionManager::_this->Init();
        qm::PlayerManager::_this->Init();
        qm::CameraMovement::_this->Init(0, 1);
        qm::StageManager* stages = qm::StageManager::_this.get();
        stages->_scrCurrentMap = _room;
        _room->Init(1);
        qm::PlayerManager::_this->EnterMapStart();
    }

    // Polls once per frame, so a state that changes and changes back between two updates leaves no
    // trace.
    void Update() override {
        qm::StageManager* stages = qm::StageManager::_this.get();
        qm::Player* player = qm::PlayerManager::_this ? qm::PlayerManager::_this->GetPlayer() : nullptr;
        if (!stages || !player) return;
        // started_ latches, so the room start is traced once even though the stage flag stays set.
        if (stages->_bStageStart && !started_) {
            started_ = true;
            Trace("room started");
        }
        // last_ begins as HOLD: a player still holding when the room starts adds no line, while
        // one already idle gives "stands" in the same frame as the room start.
        if (started_ && player->GetPlayerState() != last_) {
            last_ = player->GetPlayerState();
            // Any state other than WALK and IDLE is written as "holds".
            Trace(last_ == qm::PlayerState::WALK   ? "walks"
                  : last_ == qm::PlayerState::IDLE ? "stands"
                                                   : "holds");
        }
    }

  private:
    // Uses the manager and the player unchecked, so call it only after Update's null test. The
    // height is left out; a player at the start point would read "at (0.00, -20.00)".
    void Trace(const char* what) {
        const platform::Vector3 p = qm::PlayerManager::_this->GetPlayer()->transform()->position();
        world().trace().Add(world().time().frameCount,
                            fmt::format("player: {} at ({:.2f}, {:.2f})", what, p.x, p.z));
    }

    bool started_ = false;
    qm::PlayerState last_ = qm::PlayerState::HOLD;
};

void BuildPlayerTestScene(World& w, platform::Scene&) {
    auto& layers = w.Get<platform::Layers>();
    // Both layers must exist before the floor and the players are built, because an undefined
    // layer name yields a negative index. Names already defined keep their own index.
    if (platform::LayerMask::NameToLayer("Floor") < 0) layers.Define(8, "Floor");
    if (platform::LayerMask::NameToLayer("Player") < 0) layers.Define(9, "Player");
    if (!qm::JsonDataManager::_this) w.CreateObject("JsonDataManager")->AddComponent<qm::JsonDataManager>();

    platform::GameObject* managers = w.CreateObject("Managers");
    if (!qm::CoroutineManager::_this) managers->AddComponent<qm::CoroutineManager>();
    managers->AddComponent<qm::TimeManager>();
    // The account manager may already exist from an earlier scene and is then kept. A new one gets
    // blank save objects, so code that reads them finds an object and not null.
    if (!qm::GameDataManager::_this) {
        auto* account = managers->AddComponent<qm::GameDataManager>();
        account->_saveLocalData_Battle = std::make_shared<qm::SaveLocalData_Battle>();
        account->_saveGameDataProgress = std::make_shared<qm::SaveGameData_Progress>();
    }
    managers->AddComponent<qm::PlayerDataManager>();
    managers->AddComponent<qm::StageManager>();
    managers->AddComponent<qm::EnemyManager>();
    managers->AddComponent<qm::RelicManager>();
    managers->AddComponent<qm::UIManager>();
    managers->AddComponent<qm::PopupManager>();
    managers->AddComponent<qm::GameInfoManager>();
    managers->AddComponent<qm::TextEffectManager>();

    platform::GameObject* roomObject = w.CreateObject("Room_1");
    auto* room = roomObject->AddComponent<qm::Stage>();
    platform::GameObject* floor = w.CreateObject("Floor", roomObject->transform());
    floor->SetLayer(platform::LayerMask::NameToLayer("Floor"));
    // The box is one unit thick, so lowering it by half puts its top face at y = 0, level with the
    // start point.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<platform::BoxCollider>()->SetSize({kRoomWidth, 1, kRoomDepth});
    platform::GameObject* box = w.CreateObject("OffsetBox", roomObject->transform());
    box->AddComponent<platform::BoxCollider>()->SetSize({kRoomWidth, 1, kRoomDepth});
    box->AddComponent<qm::Stage_OffsetBox>();
    platform::GameObject* start = w.CreateObject("PlayerStart", roomObject->transform());
    // A third of the depth, 60 / 3 = 20, towards the near end, which leaves 10 units to the edge
    // at -30.
    start->transform()->SetPosition({0, 0, -kRoomDepth / 3});
    room->_transPlayerStart = start;
    // Built before AddPlayerManagers creates the characters, so a mesh is already there when their
    // agents appear.
    platform::NavMeshGeometry mesh;
    mesh.AddFloor(-kRoomWidth / 2, -kRoomDepth / 2, kRoomWidth / 2, kRoomDepth / 2);
    w.Get<platform::NavMeshWorld>().Build(mesh);

    AddPlayerManagers(w);
    // Added last, when the managers and the room are in place. The room is assigned after the
    // component is created, so this relies on Start running later and not inside AddComponent.
    w.CreateObject("PlayerTestRun")->AddComponent<PlayerTestRun>()->_room = room;
}

}  // namespace

// Only stores the builder under the scene's name; the objects are created when that scene is
// loaded.
void RegisterPlayerTestScene(World& world) {
    world.scenes().Register("PlayerTestScene", BuildPlayerTestScene);
}

}  // namespace content::battle
