// The packaged level scenes: every one parses and passes the room check, covers every room row of
// the tables for the modes that load it, and builds with its navigation mesh, on which every
// start point, gate and spawn point stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "content/battle/BattleLayers.hpp"
#include "content/battle/LevelData.hpp"
#include "content/battle/LevelScenes.hpp"
#include "content/battle/RoomBuilder.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "foundation/tables/StageRows.hpp"
#include "foundation/tables/TableLoader.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

namespace fs = std::filesystem;
using namespace content::battle;

// Loads the packaged level scenes from the content folder and checks them in stages: the parsed
// data, its cover of the stage table, the navigation mesh, then layers, tags and contacts in a
// built scene. ContentWorld supplies worlds that read from that folder. Tests that build a scene
// call DefineBattleLayers first, because the built objects are put on those layers. The last test
// feeds hand-made broken data to the checker and the parser and needs no world.
const fs::path kContent = fs::path(QM_SOURCE_DIR) / "content";

// The data path is set in the options before the world exists, so that its resources come from the
// source tree's content folder. The caller owns the world.
std::unique_ptr<platform::World> ContentWorld() {
    platform::WorldOptions o;
    o.app.dataPath = kContent.string();
    return std::make_unique<platform::World>(std::move(o));
}

// The level scene each mode number loads for a chapter (as the loading scene picks it).
std::string SceneFor(int mode, int chapter) {
    // Modes 1 and 2 share the chapter scenes: chapter 0 gives LevelBuild_0chapter_re. Modes 3 to 6
    // have one scene each and ignore the chapter.
    switch (mode) {
        case 1:
        case 2:
            return "LevelBuild_" + std::to_string(chapter) + "chapter_re";
        case 3:
            return "Mode_TimeAttack";
        case 4:
            return "Mode_DailyDungeon_Gold";
        case 5:
            return "Mode_DailyDungeon_Mat";
        case 6:
            return "Mode_DailyDungeon_Equip";
    }
    return {};
}

TEST(LevelContent, EveryLevelSceneParsesAndEveryRoomIsPlayable) {
    auto world = ContentWorld();
    for (const auto& name : LevelSceneNames()) {
        std::string error;
        auto level = LoadLevel(*world, name, &error);
        // ASSERT ends the test here because level is dereferenced below; the load error becomes
        // the message.
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->scene, name);
        // Each fault is added as its own failure without stopping, so one run lists the faults of
        // all the levels.
        for (const auto& fault : CheckLevel(*level)) ADD_FAILURE() << fault;
    }
}

TEST(LevelContent, EveryRoomRowOfTheTablesHasItsRoom) {
    auto tables = qm::LoadTableSet(platform::Resources(kContent).LoadAllText("NewJson/common")).tables;
    ASSERT_TRUE(tables);
    auto world = ContentWorld();
    std::map<std::string, LevelData> levels;
    // Loaded once up front, as several rows can point at the same scene.
    for (const auto& name : LevelSceneNames()) levels[name] = *LoadLevel(*world, name, nullptr);
    for (const auto& row : tables->listStageData) {
        const std::string scene = SceneFor(row.Mode, row.Chapter_No);
        // This has to precede levels[scene], because indexing a map with an unknown key would add
        // an empty level.
        ASSERT_TRUE(levels.count(scene)) << "mode " << row.Mode << " chapter " << row.Chapter_No;
        const LevelData& level = levels[scene];
        if (row.Mode == 3) {
            // The time attack: a room of the row's difficulty for the configured map number 1.
            bool found = false;
            for (const auto& r : level.blocks[0])
                found = found || (r.kind == "TimeAttack" && r.difficulty == row.Chapter_No && r.mapNo == 1);
            EXPECT_TRUE(found) << "time attack difficulty " << row.Chapter_No;
        } else {
            // Compares counts: a Stage_No of 20 needs at least 20 rooms in the scene.
            EXPECT_GE(level.RoomCount(), static_cast<size_t>(row.Stage_No))
                << scene << " lacks room " << row.Stage_No << " of mode " << row.Mode;
        }
    }
}

TEST(LevelContent, EveryLevelBuildsItsNavigationMeshUnderItsPoints) {
    for (const auto& name : LevelSceneNames()) {
        SCOPED_TRACE(name);
        // A new world per level, so that each level's points are sampled on its own mesh.
        auto world = ContentWorld();
        DefineBattleLayers(*world);
        ASSERT_TRUE(BuildLevelScene(*world, name));
        auto level = LoadLevel(*world, name, nullptr);
        for (const auto& room : level->blocks[0]) {
            // A failed ASSERT leaves just this lambda, so the remaining points are still tried.
            auto onMesh = [&](const platform::Vector3& local, const char* what) {
                platform::NavMeshHit hit;
                // Room data is local and the mesh is in world space, hence the added origin. The
                // search reaches 1.0 but the limit is 0.75: a point 0.9 off is found and fails the
                // second check, one 1.2 off fails the first.
                const platform::Vector3 p = room.origin + local;
                ASSERT_TRUE(platform::NavMesh::SamplePosition(p, hit, 1.0f)) << room.name << " " << what;
                EXPECT_LT(hit.distance, 0.75f) << room.name << " " << what;
            };
            onMesh(room.start, "start");
            onMesh(room.gate, "gate");
            for (const auto& p : room.points) onMesh(p.pos, "spawn point");
        }
    }
}

TEST(LevelContent, FloorsWallsAndBuildingsCarryTheBattleLayersAndTags) {
    auto world = ContentWorld();
    DefineBattleLayers(*world);
    for (const auto& slot : kBattleLayers) EXPECT_EQ(platform::LayerMask::NameToLayer(slot.name), slot.index);
    ASSERT_TRUE(BuildLevelScene(*world, "LevelBuild_0chapter_re"));
    struct Expect {
        const char* path;
        const char* layer;
        const char* tag;
    };
    for (const Expect& e :
         {Expect{"StageManager/StageBlock_1/Stage_01/Floor_1", "Floor", "Untagged"},
          Expect{"StageManager/StageBlock_1/Stage_01/Wall_1", "Wall", "wall"},
          Expect{"StageManager/StageBlock_1/Stage_01/Building_1", "TransparentWall", "wall"},
          Expect{"StageManager/StageBlock_1/Stage_01/OffsetBox", "CameraBox", "OffsetBox"},
          Expect{"StageManager/StageBlock_1/Stage_01/Gate", "Gate", "Untagged"}}) {
        platform::GameObject* go = world->Find(e.path);
        ASSERT_NE(go, nullptr) << e.path;
        EXPECT_EQ(platform::LayerMask::LayerToName(go->layer()), e.layer) << e.path;
        EXPECT_EQ(go->tag(), e.tag) << e.path;
    }
}

// Hears every trigger contact of its object.
class ContactLog : public platform::Component {
public:
    // Names in order of contact; the same name can appear more than once.
    std::vector<std::string> entered;
    void OnTriggerEnter(platform::Collider* other) override { entered.push_back(other->gameObject()->name()); }
};

// The camera area fills the room and the gate stands in its wall: a shot or a relic object on
// the default layer, which reacts to whatever it meets, must not meet them; the player still
// walks into the gate.
TEST(LevelContent, TheCameraAreaAndTheGateMeetOnlyWhatReadsThem) {
    auto world = ContentWorld();
    DefineBattleLayers(*world);
    ASSERT_TRUE(BuildLevelScene(*world, "LevelBuild_0chapter_re"));
    platform::GameObject* gate = world->Find("StageManager/StageBlock_1/Stage_01/Gate");
    ASSERT_NE(gate, nullptr);
    // Puts a trigger sphere right at the gate. The two probes differ in name and layer alone, so a
    // difference in their contacts comes from the layer. The returned log belongs to the created
    // object.
    auto probe = [&](const char* name, const char* layer) {
        platform::GameObject* go = world->CreateObject(name);
        go->SetLayer(platform::LayerMask::NameToLayer(layer));
        go->transform()->SetPosition(gate->transform()->position());
        go->AddComponent<platform::SphereCollider>()->SetIsTrigger(true);
        return go->AddComponent<ContactLog>();
    };
    ContactLog* shot = probe("Shot", "Default");
    ContactLog* player = probe("Player", "Player");
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60);
    // Other contacts are allowed here, since the second probe, for one, stands in the same spot.
    for (const std::string& name : shot->entered) EXPECT_TRUE(name != "OffsetBox" && name != "Gate") << name;
    // The player's contact also shows that the gate does report, without which the shot's silence
    // would prove nothing.
    EXPECT_NE(std::find(player->entered.begin(), player->entered.end(), "Gate"), player->entered.end());
    EXPECT_EQ(std::find(player->entered.begin(), player->entered.end(), "OffsetBox"), player->entered.end());
}

TEST(LevelContent, TheCheckNamesAnUnreachableGateAndAMissingOrdinaryPoint) {
    LevelData level;
    level.scene = "Broken";
    LevelRoom room;
    room.name = "Walled";
    room.floors = {{-5, -5, 5, 5}};
    // The wall is 10 wide and 1 deep, centred on z = 0, and the floor is 10 wide too, so no gap is
    // left between the start at z = -3 and the gate at z = 3.
    room.walls = {{{0, 1, 0}, {10, 2, 1}}};  // across the room
    room.start = {0, 0, -3};
    room.gate = {0, 0, 3};
    // The room's one point has type 2, which leaves it without a type-0 point.
    room.points = {{2, {0, 0, -3}, 1}};
    level.blocks = {{room}};
    const auto faults = CheckLevel(level);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "level Broken room \"Walled\": no type-0 spawn point");
    EXPECT_EQ(faults[1], "level Broken room \"Walled\": the gate cannot be reached from the start");
    std::string error;
    // The origin has two numbers where three are needed, so parsing fails and the message names
    // the room.
    EXPECT_FALSE(ParseLevel(R"({"scene":"X","blocks":[{"rooms":[{"name":"R1","origin":[0,0]}]}]})", &error));
    EXPECT_EQ(error, "room \"R1\": origin is not [x, y, z]");
}

}  // namespace
