/*
 * Turns a level's data into scene objects, colliders and navigation geometry. BuildLevelScene
 * loads the file, checks it, has BuildLevel create the StageManager with its blocks and rooms,
 * adds the traps and finally builds the navigation mesh. One NavMeshGeometry is passed down
 * through all rooms and collects their floors and solid boxes. Objects are placed in room-local
 * coordinates under their parents, while the navigation geometry takes world coordinates, so the
 * room's origin is added by hand there.
 */
#include "content/battle/RoomBuilder.hpp"

#include <fmt/format.h>

#include "battle/BuildingTransparent.hpp"
#include "battle/Gate.hpp"
#include "content/battle/BattleLayers.hpp"
#include "content/battle/TrapContent.hpp"
#include "battle/StageBlock.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Annihilation.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "battle/Stage_TimeAttack.hpp"
#include "platform/core/ContentFaults.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Renderer.hpp"

namespace content::battle {

namespace {

using platform::GameObject;
using platform::Vector3;

GameObject* Child(platform::World& w, const std::string& name, platform::Transform* parent,
                  const Vector3& local) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// The size is the full extent, centred on the object. Floors, walls and buildings pass false and
// are solid; the gate and the camera box pass true.
platform::BoxCollider* AddBox(GameObject* go, const Vector3& size, bool trigger) {
    auto* col = go->AddComponent<platform::BoxCollider>();
    col->SetSize(size);
    col->SetIsTrigger(trigger);
    return col;
}

// What walls and buildings are drawn with; the camera's transparency swaps a building's material.
struct Looks {
    // A mesh with nothing set but its name; every wall and building of a level shares this one
    // instance.
    std::shared_ptr<platform::Mesh> box = [] {
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->name = "Box";
        return mesh;
    }();
    std::shared_ptr<platform::Material> wall = std::make_shared<platform::Material>("Standard", "Wall");
    std::shared_ptr<platform::Material> building =
        std::make_shared<platform::Material>("Standard", "Building");
};

// Enters the same box twice: as a collider relative to the room and as navigation geometry in
// world coordinates. With the origin at x 100 and the box at x 4, the object keeps 4 and the mesh
// gets 104. Change both together, or agents will walk through walls or avoid empty ground.
void Solid(platform::World& w, const std::string& name, platform::Transform* parent, const LevelBox& box,
           const Vector3& origin, const char* layer, const std::shared_ptr<platform::Material>& material,
           const Looks& looks, platform::NavMeshGeometry& nav) {
    GameObject* go = Child(w, name, parent, box.center);
    go->SetLayer(platform::LayerMask::NameToLayer(layer));
    go->SetTag("wall");
    AddBox(go, box.size, false);
    go->AddComponent<platform::MeshFilter>()->sharedMesh = looks.box;
    go->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
    nav.AddBox(origin + box.center, box.size);
}

// Stores the label component through the reference and returns the object, so that the caller can
// switch it off.
GameObject* Label(platform::World& w, const char* name, platform::Transform* parent, const Vector3& local,
                  platform::Ref<qm::GateLabel>& out) {
    GameObject* go = Child(w, name, parent, local);
    out = go->AddComponent<qm::GateLabel>();
    go->AddComponent<qm::Billboard>();  // the room numbers over the gate face the camera
    return go;
}

void BuildRoom(platform::World& w, const LevelRoom& room, platform::Transform* block, const Looks& looks,
               platform::NavMeshGeometry& nav) {
    GameObject* go = Child(w, room.name, block, room.origin);
    qm::Stage* stage = nullptr;
    // The parser lets only two kinds through, so the other branch is always Annihilation.
    // Difficulty and map number are used in this branch alone.
    if (room.kind == "TimeAttack") {
        auto* ta = go->AddComponent<qm::Stage_TimeAttack>();
        ta->_eDifficultyLv = static_cast<qm::Challenge_Time_Attack_DifficultyLevel>(room.difficulty);
        ta->_iMapNo = room.mapNo;
        stage = ta;
    } else {
        stage = go->AddComponent<qm::Stage_Annihilation>();
    }
    platform::Transform* t = go->transform();
    const Vector3 origin = room.origin;

    for (size_t i = 0; i < room.floors.size(); ++i) {
        const LevelFloor& f = room.floors[i];
        // The slab is 0.1 thick and centred at -0.05, so its top lies at the room's height 0, the
        // level the navigation floor gets as origin.y. A floor from x -4 to 6 has its centre at 1
        // and a width of 10.
        const Vector3 center((f.minX + f.maxX) / 2, -0.05f, (f.minZ + f.maxZ) / 2);
        GameObject* floor = Child(w, fmt::format("Floor_{}", i + 1), t, center);
        floor->SetLayer(platform::LayerMask::NameToLayer("Floor"));
        AddBox(floor, Vector3(f.maxX - f.minX, 0.1f, f.maxZ - f.minZ), false);
        nav.AddFloor(origin.x + f.minX, origin.z + f.minZ, origin.x + f.maxX, origin.z + f.maxZ, origin.y);
    }
    for (size_t i = 0; i < room.walls.size(); ++i)
        Solid(w, fmt::format("Wall_{}", i + 1), t, room.walls[i], origin, "Wall", looks.wall, looks, nav);
    // Buildings stand in the line of sight: the camera's transparency test finds them by layer.
    for (size_t i = 0; i < room.buildings.size(); ++i)
        Solid(w, fmt::format("Building_{}", i + 1), t, room.buildings[i], origin, "TransparentWall",
              looks.building, looks, nav);

    stage->_transPlayerStart = Child(w, "PlayerStart", t, room.start);

    GameObject* gateGo = Child(w, "Gate", t, room.gate);
    PutOnLayer(gateGo, "Gate");
    auto* gate = gateGo->AddComponent<qm::Gate>();
    // Deep enough to reach past the walls' margin into the walkable floor, where the player
    // can stand.
    AddBox(gateGo, Vector3(3, 3, 5), true);
    gate->_anim = gateGo->AddComponent<platform::Animator>();
    // The animator is attached but does not run until something enables it.
    gate->_anim->SetEnabled(false);
    Label(w, "StageNo", gateGo->transform(), Vector3(0, 3.2f, 0), gate->_tmStage);
    Label(w, "StageNext", gateGo->transform(), Vector3(0, 2.6f, 0), gate->_tmStage_Next)->SetActive(false);
    // Stands at the same place as the StageNext label above, and like it starts hidden.
    gate->_goBossIcon = Child(w, "BossIcon", gateGo->transform(), Vector3(0, 2.6f, 0));
    gate->_goBossIcon->SetActive(false);

    for (size_t i = 0; i < room.points.size(); ++i) {
        const LevelPoint& p = room.points[i];
        GameObject* pt = Child(w, fmt::format("Centor_{}_{}", p.type, i + 1), t, p.pos);
        // The radius is kept only as the object's x and z scale: 2.5 gives (2.5, 1, 2.5). Code
        // that needs the radius has to read it from there.
        pt->transform()->SetLocalScale(Vector3(p.radius, 1, p.radius));
        pt->AddComponent<qm::Stage_Centor>()->_iSpawnType = p.type;
    }

    // A trigger that is left out of the navigation geometry, so it never blocks an agent.
    GameObject* box = Child(w, "OffsetBox", t, room.offsetBox.center);
    box->SetTag("OffsetBox");
    PutOnLayer(box, "CameraBox");
    AddBox(box, room.offsetBox.size, true);
    box->AddComponent<qm::Stage_OffsetBox>();
}

}  // namespace

// Adds to the geometry it is given but does not build the mesh, which is the caller's job once all
// rooms are in.
qm::StageManager* BuildLevel(platform::World& w, const LevelData& level, platform::NavMeshGeometry& nav) {
    GameObject* root = w.CreateObject("StageManager");
    auto* sm = root->AddComponent<qm::StageManager>();
    sm->_bRandom = level.random;
    sm->_ambientSkyColor = level.ambient;
    sm->_ambientSkyColor_Hell = level.ambientHell;
    GameObject* light = Child(w, "Light", root->transform(), Vector3(0, 20, 0));
    light->AddComponent<platform::Light>();
    GameObject* hell = Child(w, "Light_Hell", root->transform(), Vector3(0, 20, 0));
    hell->AddComponent<platform::Light>()->color = platform::Color{1, 0.4f, 0.3f, 1};
    sm->_goLight = light;
    sm->_goLight_Hell = hell;
    // Both lights start switched off; neither is chosen here.
    light->SetActive(false);
    hell->SetActive(false);
    sm->_goTutorialFlagPos = Child(w, "TutorialFlag", root->transform(), Vector3(0, 0, 0));
    // One set for the whole level. The components hold shared pointers, so the mesh and materials
    // outlive this local.
    const Looks looks;
    for (size_t b = 0; b < level.blocks.size(); ++b) {
        // Blocks stay at the origin because BuildRoom adds only the room's own origin to the
        // navigation geometry; a shifted block would part the mesh from the colliders. A block
        // without rooms still gets its entry, so list positions match the level data.
        GameObject* blockGo =
            Child(w, fmt::format("StageBlock_{}", b + 1), root->transform(), Vector3(0, 0, 0));
        sm->_listStageBlock.emplace_back(blockGo->AddComponent<qm::StageBlock>());
        for (const LevelRoom& room : level.blocks[b]) BuildRoom(w, room, blockGo->transform(), looks, nav);
    }
    return sm;
}

std::optional<LevelData> LoadLevel(platform::World& world, const std::string& scene, std::string* error) {
    const std::string path = "Levels/" + scene + ".json";
    auto text = world.Get<platform::Resources>().LoadText(path);
    if (!text) {
        if (error) *error = path + " is missing";
        return std::nullopt;
    }
    // The parser's message is caught in a local so that the path can be put in front, and so that
    // the caller may pass null for the error.
    std::string why;
    auto level = ParseLevel(*text, &why);
    if (!level && error) *error = path + ": " + why;
    return level;
}

bool BuildLevelScene(platform::World& world, const std::string& scene) {
    std::string error;
    auto level = LoadLevel(world, scene, &error);
    if (!level) {
        world.Get<platform::ContentFaults>().Report(fmt::format("level scene {} not built: {}", scene, error));
        return false;
    }
    // A level that does not hold together is not built (its geometry may not even fit the mesh).
    // Whether every gate can be reached is the content tests' to find: its flood fill would cost
    // every load.
    const auto faults = CheckLevel(*level, 0.5f, /*reachability=*/false);
    // Every fault is reported before giving up, and no scene object exists yet at this point.
    for (const auto& fault : faults)
        world.Get<platform::ContentFaults>().Report(fmt::format("Levels/{}.json: {}", scene, fault));
    if (!faults.empty()) return false;
    platform::NavMeshGeometry nav;
    // BuildLevel is an argument here, so the rooms exist and the geometry is filled before the
    // traps are added.
    AddLevelTraps(world, scene, BuildLevel(world, *level, nav));
    // A false from this step differs from the earlier ones: the level's objects have already been
    // created.
    return world.Get<platform::NavMeshWorld>().Build(nav);
}

}  // namespace content::battle
