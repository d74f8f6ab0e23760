#pragma once
// Character: base of the in-run NPCs. CharacterNpc: an NPC at the exit gate of a cleared room;
// touched by the player, it builds the offer of its kind and opens that NPC's popup.
#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

struct RelicData;

enum class NPCType : int32_t { STORE = 0, DEVIL = 1, TOMB_RAIDER = 2, DOCTOR = 3 };

class Character : public platform::Component {
public:
    NPCType _eNpcType = NPCType::STORE;
    platform::Ref<platform::Collider> _col;

    virtual void SetPosition(const platform::Vector3& pos) { transform()->SetPosition(pos); }
    virtual void SetRotation(const platform::Vector3& dir);
    virtual void DisableCharacter();
    // The collider stays off; the camera check shows the object.
    void EnableCharacter() { SetCollider(false); }

protected:
    void SetCollider(bool on) {
        if (platform::Collider* c = _col.get()) c->SetEnabled(on);
    }
};

class CharacterNpc : public Character {
public:
    void EnableCollider() { SetCollider(true); }
    void DisableCollider() { SetCollider(false); }
    void OnTriggerEnter(platform::Collider* other) override { TriggerAction(other); }
    // Only the player's collider: stops the player and opens the popup with the offer.
    void TriggerAction(platform::Collider* other);

    // The offers, drawn from the NPC tables (chapter as the rules give it).
    struct RelicPair {
        const RelicData* a = nullptr;
        const RelicData* b = nullptr;
        std::string noA, noB;  // the numbers drawn (rows missing from the relic table stay null)
    };
    static RelicPair BuildDevilOffer(int32_t iChapter);
    static RelicPair BuildDoctorOffer(int32_t iChapter);
    // The relic and its level.
    static std::pair<const RelicData*, int32_t> BuildTombRaiderOffer(int32_t iChapter);
};

}  // namespace qm
