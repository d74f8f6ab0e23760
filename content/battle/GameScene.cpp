#include "content/battle/GameScene.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "battle/BulletManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/DPSManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/ModeManager.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/Player_Fire.hpp"
#include "battle_ui/PopupManager.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/abilities/Register.hpp"
#include "content/battle/BattleCanvas.hpp"
#include "content/battle/TutorialContent.hpp"
#include "content/battle/weapons/WeaponContent.hpp"
#include "content/battle/run/RunContent.hpp"
#include "content/battle/player/PlayerContent.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/SceneEffectManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "online/services/AnalyticsManager.hpp"
#include "online/services/ReviewManager.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Resources.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiFactory.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveServerLink.hpp"
#include "progress/ServerDataManager.hpp"

namespace content::battle {

namespace {

template <typename T>
T* Manager(platform::World& w, const char* name) {
    return w.CreateObject(name)->AddComponent<T>();
}

// The development account's server: each save is confirmed in the next frame.
class LocalSaveLink : public platform::Component, public qm::SaveServerLink {
  public:
    void Send_SetGameData(std::vector<qm::SetGameDataInfo2> listData, std::function<void(bool)> action,
                          bool) override {
        std::string types;
        for (const auto& item : listData) types += (types.empty() ? "" : ",") + item.type;
        pending_.push_back({std::move(types), std::move(action)});
    }
    void StopSignIn_RetryOrQuit(int32_t, const std::string&) override {}
    void Update() override {
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& [types, action] : due) {
            world().trace().Add(
                world().time().frameCount,
                fmt::format("save: parts {} confirmed (development account, no server)", types));
            if (action) action(true);
        }
    }
    void OnDestroy() override {
        if (auto* store = qm::ServerDataManager::_this.get()) store->SetServerLink(nullptr);
    }

  private:
    std::vector<std::pair<std::string, std::function<void(bool)>>> pending_;
};

}  // namespace

constexpr const char* kWalkClock = "2024-01-01 09:00:00";

// The configuration rows the development server would send at sign-in (its settings file).
void AddServerConfiguration(qm::ServerDataManager& store) {
    auto text = store.world().Get<platform::Resources>().LoadText("Settings/server.json");
    auto json = text ? platform::ParseJson(*text) : std::nullopt;
    if (!json || !json->contains("devserver")) return;
    for (const auto& row : json->at("devserver").value("config_data", platform::Json::array())) {
        qm::ConfigData data;
        data._iType = std::stoi(row.value("type", std::string("0")));
        data._strValue1 = row.value("value1", std::string());
        data._strValue2 = row.value("value2", std::string());
        data._strStartTime = row.value("start", std::string());
        data._strEndTime = row.value("end", std::string());
        store.SetConfigData(data);
    }
}

constexpr const char* kWalkDrone = "41050101";

// What a player who has come as far as a chapter carries into it: every slot filled from the
// lobby's equipment lines (the starter rifle's, the heavy armour, the first hat, an attack ring
// and a life ring, and the orbit drone) at one class and level, the default character at a level and
// every talent at a level (each capped at its own maximum). Chapter 1 and the challenges play
// today's new account (a starter rifle and a drone).
struct WalkLoadout {
    qm::GameMode mode;
    int chapter;
    int equipClass;  // 1 common .. 6
    int equipLv;     // capped at the row's maximum (10 per class)
    int characterLv;
    int talentLv;
};
constexpr WalkLoadout kWalkLoadouts[] = {
    {qm::GameMode::NORMAL, 2, 2, 10, 10, 3},  {qm::GameMode::NORMAL, 3, 3, 25, 18, 6},
    {qm::GameMode::NORMAL, 4, 3, 30, 20, 8},  {qm::GameMode::NORMAL, 5, 4, 30, 25, 10},
    {qm::GameMode::HELL, 1, 4, 35, 30, 12},   {qm::GameMode::HELL, 2, 4, 40, 35, 14},
    {qm::GameMode::HELL, 3, 5, 45, 40, 16},   {qm::GameMode::HELL, 4, 5, 50, 45, 18},
    {qm::GameMode::HELL, 5, 6, 60, 50, 20},
};
// Equipment groups of the slots, in order: weapon, armour, hat, left ring, right ring, drone.
constexpr int kWalkGroups[] = {101, 202, 301, 401, 403, 501};

// A chapter walk, or its resume: the resumed run plays on with the loadout it started with.
bool ChapterWalk() {
    return qm::GameDataDefine::_eMode == qm::Mode::GAME_SCENE || qm::GameDataDefine::_eMode == qm::Mode::REPLAY;
}

const WalkLoadout* FindWalkLoadout() {
    if (!ChapterWalk()) return nullptr;
    for (const WalkLoadout& l : kWalkLoadouts)
        if (l.mode == qm::GameDataDefine::_eGameMode && l.chapter == qm::GameDataDefine::_gSelectedChapter) return &l;
    return nullptr;
}

// Replaces the account's equipment, level and talents with the loadout; the trace's words for it.
std::string CarryWalkLoadout(qm::GameDataManager& account, const WalkLoadout& l) {
    const auto tables = account.Tables();
    if (!tables) return "no tables";
    std::vector<qm::EquipPtr> items;
    std::string carried;
    int ring = 0;
    for (int group : kWalkGroups)
        for (const qm::EquipmentData& row : tables->listEquipmentData) {
            if (row.Group != group || row.Class != l.equipClass) continue;
            qm::EquipPtr item = qm::InGameData_Equip_Info::Create(row.No, *tables);
            if (!item) break;
            item->_iLv = std::clamp(l.equipLv, 1, std::max(1, row.Max_Lv));
            item->_bUse = true;
            if (row.Equip_Part == static_cast<int>(qm::Equipment::RING)) item->_iLeftRight = ring++ == 0 ? -1 : 1;
            carried += fmt::format("{}{} lv {}", carried.empty() ? "" : ", ", row.No, item->_iLv);
            items.push_back(std::move(item));
            break;
        }
    account.GetGameData_Inven_Equip() = std::move(items);
    std::string character;
    for (const qm::CharacterPtr& c : account.GetSaveData_Server_Inven_Char())
        if (c && c->_bUse) {
            c->_iLv = l.characterLv;
            character = fmt::format("character {} lv {}", c->_strNo, c->_iLv);
        }
    auto& talents = account.GetSaveGameData_UserLevel()._listCommonStatLv;
    talents.resize(std::max(talents.size(), tables->listCharacterTalentData.size()), 0);
    for (const qm::CharacterTalentData& row : tables->listCharacterTalentData)
        if (row.Order >= 1 && static_cast<std::size_t>(row.Order) <= talents.size())
            talents[static_cast<std::size_t>(row.Order - 1)] = std::min(l.talentLv, row.Max_Lv);
    return fmt::format("{}, talents lv {}, {}", character, l.talentLv, carried);
}

// Signs the development account in once the store and the account are up.
class DevelopmentSignIn : public platform::Component {
  public:
    int ExecutionOrder() const override { return 1000; }
    void Awake() override {
        auto* store = GetComponent<qm::ServerDataManager>();
        auto* account = GetComponent<qm::GameDataManager>();
        if (!store || !account) return;
        // A fixed clock keeps the walk's trace the same from day to day.
        if (qm::FunctionManager::_dateTimeLogin == platform::DateTime()) {
            qm::FunctionManager::SetLoginTime(kWalkClock);
            qm::FunctionManager::TimerStart(kWalkClock);
        }
        store->SetServerLink(GetComponent<LocalSaveLink>());
        store->Init();
        AddServerConfiguration(*store);
        if (qm::GameDataDefine::_eMode == qm::Mode::CHALLENGE &&
            qm::GameDataDefine::_eChallengeMode == qm::ChallengeMode::TIME_ATTACK &&
            qm::GameDataDefine::_eDiffLevel == qm::Challenge_Time_Attack_DifficultyLevel::NONE)
            qm::GameDataDefine::_eDiffLevel = qm::Challenge_Time_Attack_DifficultyLevel::EASY;
        // The walk's difficulty outlives the account's load, which sets the lobby's last mode.
        const qm::GameMode walkMode = qm::GameDataDefine::_eGameMode;
        const bool ok = account->InitData();
        if (walkMode != qm::GameMode::NONE) qm::GameDataDefine::_eGameMode = walkMode;
        const WalkLoadout* loadout = ok ? FindWalkLoadout() : nullptr;
        std::string carried;
        if (loadout) carried = CarryWalkLoadout(*account, *loadout);
        // A chapter walk plays with a drone at the player's side (the first drone of the table).
        if (ok && !loadout && ChapterWalk()) {
            auto& inventory = account->GetGameData_Inven_Equip();
            const bool hasDrone = std::any_of(inventory.begin(), inventory.end(), [](const qm::EquipPtr& item) {
                return item && item->_bUse && item->_iEquipPart == static_cast<int32_t>(qm::Equipment::DRONE);
            });
            if (!hasDrone)
                if (qm::EquipPtr drone = qm::InGameData_Equip_Info::Create(kWalkDrone)) {
                    drone->_bUse = true;
                    inventory.push_back(drone);
                }
        }
        // The walk plays as an account past the battle tutorial, so kills pay their drops.
        if (auto progress = account->GetSaveGameData_Progress())
            for (int t = 1; t <= static_cast<int>(qm::TUTORIAL_TYPE::InGame_Portal); ++t)
                if (static_cast<std::size_t>(t) <= progress->_listTutorial.size()) progress->_listTutorial[t - 1] = 1;
        world().trace().Add(world().time().frameCount,
                            ok ? "battle: development account (no sign-in in this walk)"
                               : "battle: the development account could not be built");
        if (loadout)
            world().trace().Add(world().time().frameCount,
                                fmt::format("battle: the walk account of {} chapter {} carries {}",
                                            loadout->mode == qm::GameMode::HELL ? "hell" : "normal",
                                            loadout->chapter, carried));
    }
};

void EnsureDevelopmentAccount(platform::World& w) {
    if (qm::GameDataManager::_this) return;
    auto* go = w.CreateObject("GameData");
    w.DontDestroyOnLoad(go);
    go->AddComponent<qm::ServerDataManager>();
    go->AddComponent<qm::GameDataManager>();
    go->AddComponent<LocalSaveLink>();
    go->AddComponent<DevelopmentSignIn>();
}

void AddBattleManagers(platform::World& w) {
    if (!qm::CoroutineManager::_this) {
        auto* go = w.CreateObject("CoroutineManager");
        go->AddComponent<qm::CoroutineManager>();
        w.DontDestroyOnLoad(go);
    }
    if (!qm::StageDataManager::_this) Manager<qm::StageDataManager>(w, "StageDataManager");
    // Inside a scene build the managers' Awake (and so their _this) comes after the build.
    qm::EnemyDataManager* enemyData = qm::EnemyDataManager::_this.get();
    if (!enemyData) enemyData = Manager<qm::EnemyDataManager>(w, "EnemyDataManager");
    if (enemyData->_listEnemyPref.empty()) enemyData->_listEnemyPref = content::enemies::EnemyPrefs();
    if (!qm::PlayerDataManager::_this) Manager<qm::PlayerDataManager>(w, "PlayerDataManager");
    if (!qm::RelicDataManager::_this) Manager<qm::RelicDataManager>(w, "RelicDataManager");
    Manager<qm::TimeManager>(w, "TimeManager");
    auto* fades = Manager<qm::SceneEffectManager>(w, "SceneEffectManager");
    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "EffectCanvas");
    fades->_imgWhite =
        platform::UiFactory::CreateImage(w, "White", canvas->transform(), platform::UiFactory::Stretch());
    fades->_imgWhite->color = platform::Color::White();

    // The start-up's order: loadout, epic options, player, effects, rooms (in the level scene),
    // drops, HUD, popups, NPCs, collisions, back key (kept), run accounting, relics, camera (the
    // player's managers bring the loadout, the epic options, the player, the stick and the camera).
    AddPlayerManagers(w);
    AddEffectManager(w);
    AddTextEffectManager(w);
    AddItemManager(w);
    BuildBattleInterface(w, *Manager<qm::UIManager>(w, "UIManager"), *Manager<qm::PopupManager>(w, "PopupManager"));
    AddCharacterManager(w);
    auto* rules = Manager<qm::CollisionManager>(w, "CollisionManager");
    // The developer damage meter: closed in every battle until a developer panel opens it.
    auto* meter = Manager<qm::DPSManager>(w, "DPSManager");
    meter->_goParent = w.CreateObject("DPSPanel", meter->transform());
    rules->_scrDPSManager = meter;
    Manager<qm::GameInfoManager>(w, "GameInfoManager");
    content::abilities::AddRelicManager(w);

    // Spawning and the managers the room loop calls.
    content::enemies::AddEnemyManager(w);
    Manager<qm::ModeManager>(w, "ModeManager");
    Manager<qm::TutorialManager>(w, "TutorialManager");
    BuildBattleTutorial(w);
    AddIndicatorManager(w);
    AddBuildingTransparency(w);
    AddDirectionIndicator(w);
    AddWeaponManagers(w);
    content::enemies::AddEnemyBullets(w);

    auto* gm = w.CreateObject("GameManager");
    auto* agent = gm->AddComponent<platform::NavMeshAgent>();
    agent->SetEnabled(false);
    auto* manager = gm->AddComponent<qm::GameManager>();
    manager->_navagent = agent;
    manager->_reviewConditionCheck = [&w](int32_t iRequestType) {
        if (auto* review = w.FindObjectOfType<qm::ReviewManager>(true)) review->ConditionCheck(iRequestType);
    };
    manager->_logEvent = [](const std::string& eventName, const std::string& paramName,
                            const qm::GameManager::AnalyticsValue& value) {
        auto* analytics = qm::AnalyticsManager::_this.get();
        if (!analytics) return;
        if (const auto* i = std::get_if<int32_t>(&value))
            analytics->LogEvent(eventName, paramName, *i);
        else
            analytics->LogEvent(eventName, paramName, std::get<std::string>(value));
    };
}

void BuildGameScene(platform::World& w, platform::Scene&) {
    EnsureDevelopmentAccount(w);
    AddBattleManagers(w);
}

}  // namespace content::battle
