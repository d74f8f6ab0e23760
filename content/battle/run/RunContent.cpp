/*
 * Feeds the battle's run-time content into a world in two steps: RegisterRunContent stores
 * builders under template names, and the Add functions create the live manager objects. The two
 * sides meet only through strings, as the managers' fields take the same name constants that the
 * builders were registered under. A template renamed on one side alone would therefore no longer
 * be found. The builders return a finished object with its component references filled in, while
 * the NPCs, the arrows and the two single effects are built once as live objects and handed
 * straight to their manager.
 */
#include "content/battle/run/RunContent.hpp"

#include <string>

#include "battle/BuildingTransparent.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/DropItem.hpp"
#include "battle/Effect.hpp"
#include "battle/EffectManager.hpp"
#include "battle/FloatingText.hpp"
#include "battle/Indicator.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/RangeIndicator.hpp"
#include "battle/TextEffectManager.hpp"
#include "content/battle/BattleLayers.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "enemy_projectiles/SectorCol.hpp"
#include "foundation/core/PoolManager.hpp"
#include "foundation/core/Poolable.hpp"
#include "foundation/core/SelfDestroyTimer.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiFactory.hpp"

namespace content::battle {

namespace {

// One row of the drop table. RegisterRunContent copies it into the builder it registers, so the
// name must point at text that lives as long as the program, which the string constants do.
struct DropSpec {
    const char* name;
    int capacity;   // the pool's first fill; it grows to the battle's peak use
    int tiers;      // one frame per equipment class
};
// Only the equipment row has tiers. Gold reads as a first fill of 30 with no tier frames,
// equipment as a first fill of 5 with six.
constexpr DropSpec kDrops[] = {
    {kDropGold, 30, 0}, {kDropSoul, 1, 0}, {kDropHp, 10, 0}, {kDropEquip, 5, 6}, {kDropMaterial, 10, 0}};

// Holds the build scope for the whole function, so the drop, its collider and its tier frames are
// all made inside it. The collider is a trigger: it reports overlaps without pushing anything, and
// the drop keeps a reference to it in _col.
platform::GameObject* BuildDrop(platform::World& w, platform::Transform* parent, const DropSpec& spec) {
    platform::World::BuildScope scope(w);
    platform::GameObject* go = w.CreateObject(spec.name, parent);
    auto* drop = go->AddComponent<qm::DropItem>();
    drop->initialPoolCapacity = spec.capacity;
    auto* col = go->AddComponent<platform::SphereCollider>();
    col->SetIsTrigger(true);
    col->SetRadius(0.6f);
    drop->_col = col;
    // Tier objects are named from 1 but stored from 0, so Tier_1 is _goTier[0] and Tier_6 is
    // _goTier[5]. They start hidden, which leaves it to later code to show the one that fits. With
    // tiers at 0 the loop does not run and _goTier stays empty.
    for (int i = 0; i < spec.tiers; ++i) {
        platform::GameObject* tier = w.CreateObject("Tier_" + std::to_string(i + 1), go->transform());
        tier->SetActive(false);
        drop->_goTier.emplace_back(tier);
    }
    return go;
}

// The sector-shaped area marker the effect manager hands out: three radial fills on the ground.
constexpr const char* kSectorMarker = "SectorCol";
platform::GameObject* BuildSector(platform::World& w, platform::Transform* parent) {
    platform::World::BuildScope scope(w);
    platform::GameObject* go = w.CreateObject(kSectorMarker, parent);
    auto* sector = go->AddComponent<qm::SectorCol>();
    // The helper makes a child object with a completely filled image (fill amount 1) and returns
    // the image, so the three sector fields differ only in the child's name. It captures by
    // reference, which is fine because it is used only inside this function.
    auto image = [&](const char* name) {
        auto* img = w.CreateObject(name, go->transform())->AddComponent<platform::Image>();
        img->SetFillAmount(1);
        return img;
    };
    sector->_imgWarning = image("Warning");
    sector->_imgMask = image("Mask");
    sector->_imgChild = image("Fill");
    // Hidden as the last step, once the three images are attached, so whoever takes a marker has
    // to activate it.
    go->SetActive(false);
    return go;
}

// A pooled one-shot effect that goes back to its pool after its life.
platform::GameObject* BuildOneShot(platform::World& w, platform::Transform* parent, const char* name, int capacity,
                                   float life) {
    platform::World::BuildScope scope(w);
    platform::GameObject* go = w.CreateObject(name, parent);
    // The two settings sit on separate components: the pool reads its first fill from the poolable
    // effect, and the timer holds the life. An effect with a longer animation needs a longer life
    // in the table in RegisterRunContent, not a change here.
    go->AddComponent<qm::PoolableEffect>()->initialPoolCapacity = capacity;
    go->AddComponent<qm::SelfDestroyTimer>()->time = life;
    return go;
}

// Unlike a one-shot effect this gets no timer and no pool capacity. A state lasts as long as the
// condition it shows, so nothing attached here ends it by itself.
platform::GameObject* BuildStateEffect(platform::World& w, platform::Transform* parent, const char* name) {
    platform::World::BuildScope scope(w);
    platform::GameObject* go = w.CreateObject(name, parent);
    go->AddComponent<qm::Effect_State>();
    return go;
}

// Both floating text kinds come from this builder and differ only in name and size: 30 for the
// normal one, 24 for the debuff. The text's own object is the root of the template, so the
// FloatingText component sits beside the text it drives.
platform::GameObject* BuildFloatingText(platform::World& w, platform::Transform* parent, const char* name,
                                        int fontSize) {
    platform::World::BuildScope scope(w);
    platform::Text* text = platform::UiFactory::CreateText(w, name, parent, "");
    text->fontSize = fontSize;
    // A number over the player must not take the finger that steers it.
    text->raycastTarget = false;
    auto* floating = text->gameObject()->AddComponent<qm::FloatingText>();
    floating->_text = text;
    return text->gameObject();
}

// The NPC becomes touchable once it is shown.
class NpcAppearance : public platform::Component {
public:
    // Runs whenever the object becomes active, so hiding an NPC and showing it again goes through
    // here again. An object without a CharacterNpc is left alone.
    void OnEnable() override {
        if (auto* npc = GetComponent<qm::CharacterNpc>()) npc->EnableCollider();
    }
};

}  // namespace

// Only hands builders to the world and creates no battle object itself. The managers made by the
// Add functions refer to these names, so the names have to be registered before anything is
// spawned from them.
void RegisterRunContent(platform::World& world) {
    world.RegisterTemplate(kFloatingText, [](platform::World& w, platform::Transform* parent) {
        return BuildFloatingText(w, parent, kFloatingText, 30);
    });
    world.RegisterTemplate(kFloatingTextDebuff, [](platform::World& w, platform::Transform* parent) {
        return BuildFloatingText(w, parent, kFloatingTextDebuff, 24);
    });
    // The row is captured by value, so the stored builder keeps its own capacity and tier count
    // after the loop has moved on.
    for (const DropSpec& spec : kDrops)
        world.RegisterTemplate(spec.name, [spec](platform::World& w, platform::Transform* parent) {
            return BuildDrop(w, parent, spec);
        });
    struct OneShot {
        const char* name;
        int capacity;
        float life;
    };
    // The list is a temporary that is gone after the loop, so the builder must copy e and not
    // refer to it. Hits and bullet ends start with 20 pooled objects, the other three with 10, and
    // all five live for half a second.
    for (OneShot e : {OneShot{kHitEffect, 20, 0.5f}, OneShot{kCriticalEffect, 10, 0.5f},
                      OneShot{kSkillHitEffect, 10, 0.5f}, OneShot{kWallHitEffect, 10, 0.5f},
                      OneShot{kBulletEndEffect, 20, 0.5f}})
        world.RegisterTemplate(e.name, [e](platform::World& w, platform::Transform* parent) {
            return BuildOneShot(w, parent, e.name, e.capacity, e.life);
        });
    // Copying the pointer is enough, because the names are string constants. AddEffectManager
    // picks from the same array by position.
    for (const char* name : kStateEffects)
        world.RegisterTemplate(name, [name](platform::World& w, platform::Transform* parent) {
            return BuildStateEffect(w, parent, name);
        });
    world.RegisterTemplate(kSectorMarker, BuildSector);
}

// Creates the effect manager and fills its slots with template names. The slots hold names rather
// than objects, apart from the two relic and heal effects at the end, which are built here.
void AddEffectManager(platform::World& w) {
    // An existing pool manager is kept, so pools that are already in use are not doubled. The
    // check comes first so that a pool manager exists by the time effects are handed out.
    if (!qm::PoolManager::_this) w.CreateObject("PoolManager")->AddComponent<qm::PoolManager>();
    auto* fx = w.CreateObject("EffectManager")->AddComponent<qm::EffectManager>();
    fx->_goHitEffectNormal = kHitEffect;
    fx->_goCritical = kCriticalEffect;
    fx->_goSkillHitEffectNormal = kSkillHitEffect;
    fx->_goPlayerProjectileColisionWall = kWallHitEffect;
    fx->_goEnemyBulletDisableEffect = kBulletEndEffect;
    // This name comes from the enemy content and is not among those RegisterRunContent registers,
    // so its builder has to be registered separately.
    fx->_goSpawn = content::enemies::kSpawnEffect;
    // The six states are matched by position: index 2, for example, is Effect_State_Poison and
    // goes to _goIntoxication. Reordering kStateEffects without changing these lines would show
    // the wrong effect for a state.
    fx->_goBurn = kStateEffects[0];
    fx->_goFrozen = kStateEffects[1];
    fx->_goIntoxication = kStateEffects[2];
    fx->_goStun = kStateEffects[3];
    fx->_goSlimeInvincible = kStateEffects[4];
    fx->_goSlimeAtkUp = kStateEffects[5];
    fx->_scrDropGold = kDropGold;
    fx->_scrDropSoul = kDropSoul;
    fx->_scrDropHp = kDropHp;
    fx->_scrDropEquip = kDropEquip;
    fx->_scrDropMaterial = kDropMaterial;
    fx->_scrSector = kSectorMarker;  // nothing in the battle asks for one yet
    // These are live children of the effect manager, not templates. Each pair holds the address of
    // a field, so writing through slot fills the manager's own field even though the pair itself
    // is a copy.
    for (auto [slot, name] : {std::pair{&fx->_scrAcquireRelic, "AcquireRelicEffect"}, std::pair{&fx->_scrHeal, "HealEffect"}})
        *slot = w.CreateObject(name, fx->transform())->AddComponent<qm::Effect_Acquire_Relic>();
}

// The canvas is made first because the manager has to be given its object. The manager sits on an
// object of its own, and both text templates are passed by name.
void AddTextEffectManager(platform::World& w) {
    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "FloatingTextCanvas");
    auto* texts = w.CreateObject("TextEffectManager")->AddComponent<qm::TextEffectManager>();
    texts->_scrFloatingText = kFloatingText;
    texts->_scrFloatingTextDebuff = kFloatingTextDebuff;
    texts->_goCanvas = canvas->gameObject();
}

// Builds the NPCs from a small table in one loop. The data manager is created only if there is
// none yet, while the character manager and the NPCs are new on every call.
void AddCharacterManager(platform::World& w) {
    if (!qm::NpcDataManager::_this) w.CreateObject("NpcDataManager")->AddComponent<qm::NpcDataManager>();
    auto* manager = w.CreateObject("CharacterManager")->AddComponent<qm::CharacterManager>();
    struct Npc {
        const char* name;
        qm::NPCType type;
        // A pointer to a member of the manager, which lets one loop body fill four different
        // fields. A new NPC needs a field in the manager and a row in the table below.
        platform::Ref<qm::CharacterNpc> qm::CharacterManager::*slot;
    };
    for (const Npc& n : {Npc{"Npc_Store", qm::NPCType::STORE, &qm::CharacterManager::_scrNpc_Store},
                         Npc{"Npc_Devil", qm::NPCType::DEVIL, &qm::CharacterManager::_scrNpc_Devil},
                         Npc{"Npc_TombRaider", qm::NPCType::TOMB_RAIDER, &qm::CharacterManager::_scrNpc_TombRaider},
                         Npc{"Npc_Doctor", qm::NPCType::DOCTOR, &qm::CharacterManager::_scrNpc_Doctor}}) {
        platform::GameObject* go = w.CreateObject(n.name);
        auto* npc = go->AddComponent<qm::CharacterNpc>();
        npc->_eNpcType = n.type;
        auto* col = go->AddComponent<platform::SphereCollider>();
        col->SetIsTrigger(true);
        col->SetRadius(1.0f);
        // The collider starts switched off, and NpcAppearance asks the NPC to enable it when the
        // object is shown.
        col->SetEnabled(false);
        npc->_col = col;
        // Added after the CharacterNpc and its _col are in place, because OnEnable looks the NPC
        // up on this object and calls EnableCollider on it.
        go->AddComponent<NpcAppearance>();
        // The name plate over the NPC stays turned to the camera.
        platform::GameObject* plate = w.CreateObject("NamePlate", go->transform());
        plate->transform()->SetLocalPosition({0, 2.4f, 0});
        plate->AddComponent<qm::Billboard>();
        // Hidden last, after the collider, the appearance component and the name plate have been
        // attached.
        go->SetActive(false);
        // The member access binds first, so this reads as manager->*(n.slot): the store NPC lands
        // in _scrNpc_Store, the doctor in _scrNpc_Doctor.
        manager->*n.slot = npc;
    }
}

// Takes the manager as a parameter, so the arrows can also be given to one that was created
// elsewhere. A second call with the same manager would append a second set to its list.
void AddIndicators(platform::World& w, qm::IndicatorManager* manager) {
    platform::Canvas* canvas = platform::UiFactory::CreateCanvas(w, "IndicatorCanvas");
    // There is no type 2, so an arrow's place in the list is not its type: type 3 sits at index 2.
    // The type is kept in _iType, and that is what tells the arrows apart.
    for (int type : {0, 1, 3}) {
        platform::GameObject* go = w.CreateObject("Indicator_" + std::to_string(type), canvas->transform());
        auto* arrow = go->AddComponent<qm::Indicator>();
        arrow->_iType = type;
        arrow->_transArrow = w.CreateObject("Arrow", go->transform());
        arrow->_imgIcon = platform::UiFactory::CreateImage(w, "Icon", go->transform(), {});
        manager->_listIndicator.emplace_back(arrow);
        // Each arrow starts hidden with its references already set, so it can be shown without
        // further setup.
        go->SetActive(false);
    }
}

void AddIndicatorManager(platform::World& w) {
    AddIndicators(w, w.CreateObject("IndicatorManager")->AddComponent<qm::IndicatorManager>());
}

void AddItemManager(platform::World& w) { w.CreateObject("ItemManager")->AddComponent<qm::ItemManager>(); }

// The trigger hangs below a carrier so that its offset stays fixed while the carrier is moved.
// Moving the inner object instead would overwrite that offset.
void AddBuildingTransparency(platform::World& w) {
    platform::GameObject* carrier = w.CreateObject("BuildingTransparentCarrier");
    platform::GameObject* go = w.CreateObject("BuildingTransparent", carrier->transform());
    go->SetLayer(kBuildingTransparentLayer);
    // Between the player and the camera, which looks on from behind and above.
    go->transform()->SetLocalPosition({0, 2, -3});
    auto* box = go->AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    // With the box centred on its object at (0, 2, -3), it spans x from -3 to 3, y from 0 to 4 and
    // z from -6 to 0, measured from the carrier. Its front face therefore passes through the
    // carrier's own position.
    box->SetSize({6, 4, 6});
    go->AddComponent<qm::BuildingTransparent>()->_matTransparent =
        std::make_shared<platform::Material>("Transparent", "Building_Transparent");
}

void AddDirectionIndicator(platform::World& w) {
    platform::GameObject* go = w.CreateObject("DirectionIndicator");
    auto* indicator = go->AddComponent<qm::DirectionIndicator>();
    indicator->_goIndi = w.CreateObject("DirectionMarker", go->transform());
    // Only the marker is hidden. The component sits on the parent, which stays active, so it can
    // still switch the marker on.
    indicator->_goIndi->SetActive(false);
}

}  // namespace content::battle
