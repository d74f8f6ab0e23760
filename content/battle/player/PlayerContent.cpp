/*
 * Builds the player's side of a battle from code instead of from saved assets. RegisterPlayer
 * stores one builder function per template name, and AddPlayerManagers instantiates those
 * templates and wires the results into PlayerManager, Player_Fire and the canvas. Builders fill
 * the component references of what they create, so the managers only have to pick up the finished
 * component from the returned object. Templates may instantiate each other, as the bars do with
 * the ammunition pip, so the names have to be registered before anything is instantiated. Effects,
 * weapon skins and the portal start inactive, while the characters, the bars and the joystick are
 * returned active.
 */
#include "content/battle/player/PlayerContent.hpp"

#include <memory>
#include <string>

#include "abilities/SkillManager.hpp"
#include "content/abilities/DroneTemplates.hpp"
#include "content/abilities/SkillTemplates.hpp"
#include "content/battle/BattleLayers.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/CameraOffsetBox.hpp"
#include "battle/Effect.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/JoyStickSetter.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerUI.hpp"
#include "battle/PlayerUI_Ammo.hpp"
#include "battle/Player_Fire.hpp"
#include "battle/RangeIndicator.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "foundation/ui/GageUI.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/PostProcessVolume.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventTrigger.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::battle {

using platform::GameObject;
using platform::Transform;
using platform::UiFactory;
using platform::UiRect;
using platform::Vector3;
using platform::World;

namespace {

// Tuning of the player's side, in one place.
constexpr float kAgentRadius = 0.5f;
// Shared by the navigation agent and the body collider, so both keep the same height.
constexpr float kBodyHeight = 2.0f;
constexpr float kTargetingHeight = 1.5f;
constexpr float kStickBase = 300;  // pixels; the knob travels half of it
constexpr float kStickKnob = 120;
constexpr float kSkillBase = 360;
constexpr float kSkillKnob = 140;
constexpr float kBarWidth = 160;
constexpr float kBarHeight = 18;
// The camera looks down at 65 degrees from 18 high; the rig sits behind its target so that
// the screen centre falls on it.
const Vector3 kCameraRig{0, 0, -8.4f};
// A ray pitched 65 degrees down from height 18 meets the floor 18 / tan(65) = about 8.4 ahead,
// which is where the rig's z of -8.4 comes from. Changing the height or the pitch means
// recomputing the rig offset and the view markers as well.
const Vector3 kCameraLocal{0, 18, 0};
const Vector3 kCameraEuler{65, 0, 0};
// Where the view's right, left, top and bottom edges meet the floor, from the rig.
const Vector3 kViewMarkers[4] = {{6, 0, 8.4f}, {-6, 0, 8.4f}, {0, 0, 17}, {0, 0, 1}};

// The order here is the order of PlayerManager's player list. The numbers are string literals, so
// the string_view copies held by the templates stay valid for the whole run.
const std::vector<PlayerTemplate> kPlayers = {
    {"10001", 0.12f}, {"10002", 0.13f}, {"10003", 0.12f}, {"10004", 0.11f}, {"10005", 0.12f},
    {"10006", 0.13f}, {"10007", 0.12f}, {"10008", 0.11f}, {"10009", 0.12f}, {"10010", 0.13f},
};
// The order becomes the index order of each player's _listWeaponSkin, so a name inserted in the
// middle shifts every skin after it.
const char* const kWeaponSkins[] = {"Weapon_AR", "Weapon_SMG", "Weapon_Shotgun", "Weapon_Sniper",
                                    "Weapon_Launcher"};

// NameToLayer gives a negative index for a layer that is not defined; the object then keeps the
// layer it has. Layers therefore have to be defined before the players are built, or the player
// silently ends up on the wrong one.
void SetLayer(GameObject* go, const char* layer) {
    const int index = platform::LayerMask::NameToLayer(layer);
    if (index >= 0) go->SetLayer(index);
}

// The position is relative to the parent. Components are added by the caller afterwards, so with
// active set to false they are attached to an object that is already switched off.
GameObject* Child(World& w, const char* name, Transform* parent, const Vector3& local = {0, 0, 0},
                  bool active = true) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(local);
    go->SetActive(active);
    return go;
}

// A particle effect, hidden until shown; it plays each time it is shown.
GameObject* Effect(World& w, const char* name, Transform* parent, const Vector3& local = {0, 0, 0}) {
    GameObject* go = Child(w, name, parent, local, false);
    go->AddComponent<platform::ParticleSystem>();
    return go;
}

// Assembles one character. The root carries the logic, the animator, the agent and the body
// collider, and the children carry the model, the weapon skins, the anchor points and the effects.
// Each part is stored in the matching Player field, so renaming a child does not break the wiring
// made here, but dropping an assignment leaves that field empty.
GameObject* BuildPlayer(World& w, Transform* parent, const PlayerTemplate& entry) {
    GameObject* root = w.CreateObject(PlayerTemplateName(entry.no), parent);
    root->SetTag("Player");
    SetLayer(root, "Player");
    auto* player = root->AddComponent<qm::Player>();
    player->_strPlayerNo = std::string(entry.no);
    player->_fMoveSpeed = entry.moveSpeed;
    player->_myTransform = root;

    auto* anim = root->AddComponent<platform::Animator>();
    // All characters share this animation controller; the number, the speed and the material are
    // what differ between them.
    anim->SetController("Animation/Player");
    player->_anim = anim;
    auto* agent = root->AddComponent<platform::NavMeshAgent>();
    agent->SetRadius(kAgentRadius);
    agent->SetHeight(kBodyHeight);
    player->_navi = agent;
    auto* body = root->AddComponent<platform::CapsuleCollider>();
    // The capsule only reports overlaps and does not push anything. Its centre is raised by half
    // the height, 2.0 / 2 = 1, so it reaches from the root's feet at 0 up to 2.
    body->SetIsTrigger(true);
    body->SetRadius(kAgentRadius);
    body->SetHeight(kBodyHeight);
    body->SetCenter({0, kBodyHeight / 2, 0});
    player->_colBody = body;

    GameObject* model = Child(w, "Body", root->transform());
    auto* renderer = model->AddComponent<platform::Renderer>();
    // A new material is made for each character built, so a colour set on one does not show on
    // another. Black emission means no glow at the start.
    auto material = std::make_shared<platform::Material>("Character", "Player_" + std::string(entry.no));
    material->SetColor("_EmissionColor", platform::Color::Black());
    renderer->SetSharedMaterials({material});
    player->_renderer = renderer;

    player->_transTargeting = Child(w, "Targeting", root->transform(), {0, kTargetingHeight, 0});
    // Every skin hangs on this one point and starts hidden, the empty-handed one included, so a
    // fresh character shows no weapon until one is switched on.
    GameObject* hand = Child(w, "WeaponPoint", root->transform(), {0.3f, 1.1f, 0.3f});
    for (const char* skin : kWeaponSkins)
        player->_listWeaponSkin.emplace_back(Child(w, skin, hand->transform(), {}, false));
    player->_goWeaponSkinEmpty = Child(w, "Weapon_Empty", hand->transform(), {}, false);
    // One unit ahead of the root, well outside the body radius of 0.5. The flash point lies
    // another 0.1 further forward.
    player->_transFirePos = Child(w, "FirePos", root->transform(), {0.3f, 1.2f, 1.0f});
    player->_transFireEffectPos = Child(w, "FireEffectPos", root->transform(), {0.3f, 1.2f, 1.1f});
    player->_goDust = Effect(w, "Dust", root->transform());
    player->_goAcquireItemEffect = Effect(w, "AcquireItemEffect", root->transform(), {0, 1, 0});
    player->_goSkillEffect = Effect(w, "SkillEffect", root->transform(), {0, 1, 0});
    return root;
}

// The animator is handed to AnimationFunction, the component AddPlayerManagers later fetches from
// this object. The portal stays hidden until something activates it.
GameObject* BuildPortal(World& w, Transform* parent) {
    GameObject* root = w.CreateObject("PlayerSpawnPortal", parent);
    auto* anim = root->AddComponent<platform::Animator>();
    anim->SetController("Animation/PlayerSpawnPortal");
    root->AddComponent<qm::AnimationFunction>()->_animator = anim;
    root->AddComponent<platform::ParticleSystem>();
    root->SetActive(false);
    return root;
}

// Puts the effect at its parent's origin; whoever shows it has to move it into place.
GameObject* BuildEffect(World& w, Transform* parent, const char* name) {
    return Effect(w, name, parent);
}

// A bar: a fill image driven by a gauge.
qm::GageUI* Gage(World& w, const char* name, Transform* parent, float y, float height) {
    // The image is of the filled type, so the bar shortens by its fill amount while its rect keeps
    // the full width.
    platform::Image* img = UiFactory::CreateImage(w, name, parent, UiRect{{0, y}, {kBarWidth, height}});
    // The joystick's touch area covers the same canvas, so a bar that took raycasts would swallow
    // touches meant for the stick. The other images and the text of the bars are switched off for
    // the same reason.
    img->raycastTarget = false;
    img->type = platform::Image::Type::Filled;
    img->fillMethod = platform::Image::FillMethod::Horizontal;
    auto* gage = img->gameObject()->AddComponent<qm::GageUI>();
    gage->_imgGage = img;
    return gage;
}

GameObject* BuildBars(World& w, Transform* parent) {
    GameObject* root = UiFactory::CreateObject(w, "PlayerUI", parent, UiRect{{0, 0}, {kBarWidth, 60}});
    auto* ui = root->AddComponent<qm::PlayerUI>();
    UiFactory::CreateImage(w, "HpBg", root->transform(), UiRect{{0, 0}, {kBarWidth, kBarHeight}})
        ->raycastTarget = false;
    // These three gauges share one rect and overlap exactly, on top of the background. The skill
    // gauge is a thinner strip, 6 high and 14 units lower.
    ui->_scrTempGage = Gage(w, "TempGage", root->transform(), 0, kBarHeight);
    ui->_scrSdGage = Gage(w, "SdGage", root->transform(), 0, kBarHeight);
    ui->_scrHPGage = Gage(w, "HPGage", root->transform(), 0, kBarHeight);
    ui->_scrSPGage = Gage(w, "SPGage", root->transform(), -14, 6);
    platform::Text* amount =
        UiFactory::CreateText(w, "HpAmount", root->transform(), "", UiRect{{0, 20}, {kBarWidth, 24}});
    amount->raycastTarget = false;
    ui->_textHpAmount = amount;
    ui->_goSkillGageEffect = Child(w, "SkillGageEffect", root->transform(), {}, false);
    ui->_goAmmosParents =
        UiFactory::CreateObject(w, "Ammos", root->transform(), UiRect{{0, -26}, {kBarWidth, 12}});
    // Comes from the pip's own template, which has to be registered by now. If nothing is created
    // the reference stays empty and the bars are still returned.
    ui->_goAmmo = w.Instantiate("PlayerUI_Ammo", ui->_goAmmosParents->transform());
    if (GameObject* pip = ui->_goAmmo.get()) pip->SetActive(false);
    return root;
}

// The empty and the charged picture both fill the 12 by 12 root, one over the other, and both are
// left active here.
GameObject* BuildAmmo(World& w, Transform* parent) {
    GameObject* root = UiFactory::CreateObject(w, "Ammo", parent, UiRect{{0, 0}, {12, 12}});
    auto* pip = root->AddComponent<qm::PlayerUI_Ammo>();
    auto image = [&](const char* name) {
        platform::Image* img = UiFactory::CreateImage(w, name, root->transform(), UiFactory::Stretch());
        img->raycastTarget = false;
        return img->gameObject();
    };
    pip->_goEmpty = image("Empty");
    pip->_goCharge = image("Charge");
    return root;
}

// A transparent image stretched over the whole parent catches the touches, and the visible parts
// are children that ignore raycasts. This way a press lands on the area and its EventTrigger even
// when the finger is right on the knob.
GameObject* BuildJoyStick(World& w, Transform* parent) {
    platform::Image* area = UiFactory::CreateImage(w, "JoyStickArea", parent, UiFactory::Stretch());
    area->color = platform::Color::Clear();
    GameObject* root = area->gameObject();
    auto* stick = root->AddComponent<qm::JoyStickMovement>();
    auto knob = [&](const char* name, float size) {
        platform::Image* img =
            UiFactory::CreateImage(w, name, root->transform(), UiRect{{0, 0}, {size, size}});
        img->raycastTarget = false;
        return img->gameObject();
    };
    stick->_goJoyStickBg = knob("JoyStickBg", kStickBase);
    stick->_goJoyStick = knob("JoyStick", kStickKnob);
    stick->_goJoyStickBg_Skill = knob("JoyStickBg_Skill", kSkillBase);
    stick->_goJoyStick_Skill = knob("JoyStick_Skill", kSkillKnob);
    root->AddComponent<qm::JoyStickSetter>()->_scrJoyStickMovement = stick;

    auto* trigger = root->AddComponent<platform::EventTrigger>();
    // The listeners check this reference on each event, so a touch that arrives after the stick is
    // destroyed is ignored.
    platform::Ref<qm::JoyStickMovement> ref(stick);
    trigger->AddListener(platform::EventTriggerType::PointerDown, [ref](platform::PointerEventData&) {
        if (ref) ref->PointDown();
    });
    // Only the drag hands on its event data; press and release are forwarded as bare calls.
    trigger->AddListener(platform::EventTriggerType::Drag, [ref](platform::PointerEventData& e) {
        if (ref) ref->Drag(e);
    });
    trigger->AddListener(platform::EventTriggerType::PointerUp, [ref](platform::PointerEventData&) {
        if (ref) ref->Drop();
    });
    return root;
}

// Three nested objects split the work: the rig holds the floor position, its child the height and
// pitch, and the camera itself sits at that child's origin. With the rig at z -8.4 the camera
// starts at (0, 18, -8.4) and looks at the floor near the world origin.
GameObject* BuildCameraRig(World& w, Transform* parent) {
    GameObject* rig = w.CreateObject("CameraMovement", parent);
    rig->transform()->SetPosition(kCameraRig);
    // The parent carries the camera's pose: it shakes, and its forward axis is the view's.
    GameObject* cameraParent = Child(w, "CameraParent", rig->transform(), kCameraLocal);
    cameraParent->transform()->SetLocalEulerAngles(kCameraEuler);
    GameObject* cameraObject = Child(w, "Main Camera", cameraParent->transform());
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<platform::Camera>();
    auto* layer = cameraObject->AddComponent<platform::PostProcessLayer>();
    auto* volume = cameraObject->AddComponent<platform::PostProcessVolume>();

    auto* movement = rig->AddComponent<qm::CameraMovement>();
    movement->_goCameraParent = cameraParent;
    movement->_postLayer = layer;
    movement->_postVolume = volume;
    movement->_postProfile_H =
        std::make_shared<platform::PostProcessProfile>(platform::PostProcessProfile{"Battle_High"});
    const char* names[4] = {"OffsetBox_R", "OffsetBox_L", "OffsetBox_T", "OffsetBox_B"};
    // The index is the box type, the list position and the key into both arrays: 0 right, 1 left,
    // 2 top, 3 bottom. Names and kViewMarkers must keep that same order. With the rig at its
    // starting z of -8.4 the top marker stands at -8.4 + 17 = 8.6 and the bottom one at -8.4 + 1 =
    // -7.4.
    for (int i = 0; i < 4; ++i) {
        GameObject* marker = Child(w, names[i], rig->transform(), kViewMarkers[i]);
        PutOnLayer(marker, "CameraBox");
        marker->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
        auto* box = marker->AddComponent<qm::CameraOffsetBox>();
        box->_iBoxType = i;
        movement->_listOffBox.emplace_back(box);
    }
    return rig;
}

}  // namespace

const std::vector<PlayerTemplate>& PlayerTemplates() {
    return kPlayers;
}

// Registration, instantiation and the object's own name all go through this function, so they
// cannot drift apart; "10001" gives "Player_10001".
std::string PlayerTemplateName(std::string_view no) {
    return "Player_" + std::string(no);
}

void RegisterPlayer(World& world) {
    // Nothing is built yet. Each builder captures its own copy of the entry, since it runs long
    // after the loop variable is gone.
    for (const PlayerTemplate& entry : kPlayers)
        world.RegisterTemplate(PlayerTemplateName(entry.no), [entry](World& w, Transform* parent) {
            return BuildPlayer(w, parent, entry);
        });
    world.RegisterTemplate("PlayerSpawnPortal", BuildPortal);
    world.RegisterTemplate("PlayerUI", BuildBars);
    world.RegisterTemplate("PlayerUI_Ammo", BuildAmmo);
    world.RegisterTemplate("JoyStick", BuildJoyStick);
    world.RegisterTemplate("BattleCameraRig", BuildCameraRig);
    // BuildEffect needs a name besides the world and the parent, so a small lambda supplies it to
    // fit the template signature.
    world.RegisterTemplate("Effect_Revive",
                           [](World& w, Transform* p) { return BuildEffect(w, p, "Effect_Revive"); });
    world.RegisterTemplate("Effect_DebuffMoveSlow",
                           [](World& w, Transform* p) { return BuildEffect(w, p, "Effect_DebuffMoveSlow"); });
    world.RegisterTemplate("Effect_DebuffAtkSlow",
                           [](World& w, Transform* p) { return BuildEffect(w, p, "Effect_DebuffAtkSlow"); });
    world.RegisterTemplate("Effect_DebuffAtkCancel", [](World& w, Transform* p) {
        return BuildEffect(w, p, "Effect_DebuffAtkCancel");
    });
    world.RegisterTemplate("Effect_Hitted",
                           [](World& w, Transform* p) { return BuildEffect(w, p, "Effect_Hitted"); });
}

void AddPlayerManagers(World& world) {
    // The portal template stands for the whole set: if it exists, all the others are taken as
    // registered. Registering that name alone elsewhere would make this skip the rest.
    if (!world.HasTemplate("PlayerSpawnPortal")) RegisterPlayer(world);
    world.CreateObject("EquipmentManager")->AddComponent<qm::EquipmentManager>();
    world.CreateObject("EpicOptionManager")->AddComponent<qm::EpicOptionManager>();

    GameObject* managerObject = world.CreateObject("PlayerManager");
    auto* manager = managerObject->AddComponent<qm::PlayerManager>();
    // Every character gets its object up front, not just the selected one. A template that yields
    // nothing is skipped, which would move the later players one place down the list.
    for (const PlayerTemplate& entry : kPlayers)
        if (GameObject* go = world.Instantiate(PlayerTemplateName(entry.no)))
            manager->_listPlayer.emplace_back(go->GetComponent<qm::Player>());
    if (GameObject* portal = world.Instantiate("PlayerSpawnPortal"))
        manager->_animFuncPlayerSpawn = portal->GetComponent<qm::AnimationFunction>();
    manager->_goRevive = world.Instantiate("Effect_Revive");
    manager->_effectDebuffMoveSlow = world.Instantiate("Effect_DebuffMoveSlow");
    manager->_effectDebuffAtkSSlow = world.Instantiate("Effect_DebuffAtkSlow");
    manager->_effectDebuffAtkCancle = world.Instantiate("Effect_DebuffAtkCancel");
    manager->_effectHitted = world.Instantiate("Effect_Hitted");

    // The weapon and the skill controller stand in until their own content lands.
    GameObject* fireObject = world.CreateObject("PlayerFire", managerObject->transform());
    auto* fire = fireObject->AddComponent<qm::Player_Fire>();
    GameObject* ring = world.CreateObject("RangeIndicator");
    fire->_scrRangeIndicator = ring->AddComponent<qm::RangeIndicator>();
    ring->SetActive(false);
    fire->_goLockOn = world.CreateObject("LockOn");
    fire->_goLockOn->SetActive(false);
    // One muzzle flash per weapon kind, each with the side flashes of the angled-shot relics.
    for (int kind = static_cast<int>(qm::Equip_Weapon::AR); kind <= static_cast<int>(qm::Equip_Weapon::SMG2); ++kind) {
        // The loop covers AR to SMG2 inclusive and relies on the enum values between them being
        // consecutive. A weapon kind added after SMG2 gets no flash until the upper bound is
        // moved.
        GameObject* go = world.CreateObject("Effect_Player_Fire_" + std::to_string(kind), fireObject->transform());
        auto* flash = go->AddComponent<qm::Effect_Player_Fire>();
        flash->_eWeapon = static_cast<qm::Equip_Weapon>(kind);
        flash->_goSubEffect_1 = Effect(world, "SideFlash_Diagonal", go->transform());
        flash->_goSubEffect_2 = Effect(world, "SideFlash_Side", go->transform());
        flash->_goSubEffect_1->SetActive(false);
        flash->_goSubEffect_2->SetActive(false);
        go->SetActive(false);
        // The flash of a kind lands at index kind minus AR, not at kind itself; _eWeapon on the
        // flash holds the real kind.
        fire->_listEffectPlayerFire.emplace_back(flash);
    }
    manager->_scrPlayerFire = fire;
    manager->_scrPlayerSkill = content::abilities::AddSkillManager(world, managerObject->transform());
    content::abilities::AddDrones(world, *manager);

    // The joystick and the bars share this canvas, and both are placed as children of it. The
    // camera rig is created at the scene's top level instead.
    platform::Canvas* canvas = UiFactory::CreateCanvas(world, "PlayerCanvas");
    world.Instantiate("JoyStick", canvas->transform());
    if (GameObject* bars = world.Instantiate("PlayerUI", canvas->transform()))
        manager->_scrCharacterUI = bars->GetComponent<qm::PlayerUI>();
    world.Instantiate("BattleCameraRig");
}

}  // namespace content::battle
