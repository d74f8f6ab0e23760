/*
 * Decides whether a room gets an NPC or an ad, shows the NPC at the gate and builds its offer on
 * contact. EnableRandomNPC rolls the kind, EnableNpc places it, and IECameraCheck keeps it hidden
 * until the gate is on screen. Once EnableCollider has switched the trigger on, the player's touch
 * leads to TriggerAction, which draws the offer and opens the popup. _bNpcEnable ties these steps
 * together: it blocks a second NPC and, when cleared by DisableNpc, stops a waiting camera check.
 */
#include "battle/CharacterManager.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/Gate.hpp"
#include "battle/JoyStickMovement.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {

const char* NameOf(NPCType type) {
    switch (type) {
        case NPCType::STORE: return "store";
        case NPCType::DEVIL: return "devil";
        case NPCType::TOMB_RAIDER: return "tomb raider";
        case NPCType::DOCTOR: return "doctor";
    }
    return "?";
}

// Without a RelicManager the list is empty, so the ownership limits count nothing as owned.
std::vector<RelicData> Owned() {
    const RelicManager* relics = RelicManager::_this.get();
    return relics ? relics->GetAcquiredRelicDataList_ExceptCardSuffle() : std::vector<RelicData>{};
}

// Counts entries, not kinds, so a relic listed twice counts as two against an ownership limit.
int OwnedCount(const std::vector<RelicData>& owned, const std::string& no) {
    return static_cast<int>(std::count_if(owned.begin(), owned.end(), [&](const RelicData& r) { return r.No == no; }));
}

// The pointer leads into _listRelicDataClone, so it holds only as long as that list is not
// changed.
const RelicData* FindRelic(const std::string& no) {
    const RelicManager* relics = RelicManager::_this.get();
    if (!relics) return nullptr;
    for (const RelicData& r : relics->_listRelicDataClone)
        if (r.No == no) return &r;
    return nullptr;
}

// One candidate drawn by its Chance, in table order; null when there is none.
template <typename Row>
const Row* Draw(const std::vector<const Row*>& candidates, float Row::*chance) {
    if (candidates.empty()) return nullptr;
    std::vector<float> weights;
    weights.reserve(candidates.size());
    for (const Row* r : candidates) weights.push_back(r->*chance);
    const auto index = static_cast<std::size_t>(FunctionManager::Choose(weights));
    // The index refers to the filtered candidates, not to the table. One outside the list gives
    // null, so the callers need a fallback.
    return index < candidates.size() ? candidates[index] : nullptr;
}

// The chapter of the devil, tomb raider and doctor tables: the furthest the account has gone.
int32_t OfferChapter() {
    const GameDataManager* account = GameDataManager::_this.get();
    const auto progress = account ? account->GetSaveGameData_Progress() : nullptr;
    const int32_t cleared = progress ? progress->_iFinalClearChapter : 0;
    const int32_t current = StageManager::_this ? StageManager::_this->_iChapterNum : 0;
    // With chapter 3 cleared and chapter 5 being played, the offers come from chapter 5. The store
    // does not use this; it takes the current chapter alone.
    return std::max(cleared, current);
}

std::string RelicNo(const RelicData* r) { return r ? r->No : "-"; }

void Trace(const std::string& line) {
    // The trace needs a world, which is taken from the StageManager; without one the line is
    // dropped.
    if (StageManager* stages = StageManager::_this.get()) battle::Trace(stages->world(), line);
}

}  // namespace

// ---- Character

void Character::SetRotation(const platform::Vector3& dir) {
    // A zero vector has no direction to look in, so the present rotation is kept.
    if (!(dir == platform::Vector3(0, 0, 0))) transform()->SetRotation(platform::math::LookRotation(dir));
}

void Character::DisableCharacter() {
    SetCollider(false);
    gameObject()->SetActive(false);
}

// ---- offers

CharacterNpc::RelicPair CharacterNpc::BuildDevilOffer(int32_t iChapter) {
    // One toss orders both fallbacks, so they differ when neither relic can be drawn: 0 gives 178
    // and 179, 1 gives them the other way round.
    const int d = platform::Random::Range(0, 2);
    const NpcDataManager* npcs = NpcDataManager::_this.get();
    const std::vector<const DevilRewardData*> rows =
        npcs ? npcs->GetNpcDataList_Devil(iChapter) : std::vector<const DevilRewardData*>{};
    const std::vector<RelicData> owned = Owned();
    std::vector<const DevilRewardData*> forA;
    // A row stays in while fewer copies are owned than its limit: with limit 1, one owned copy
    // removes it.
    for (const DevilRewardData* r : rows)
        if (OwnedCount(owned, r->Reward_Relic_A) < r->Relic_A_Own_Limit) forA.push_back(r);
    const DevilRewardData* rowA = Draw(forA, &DevilRewardData::Chance);
    const std::string a = rowA ? rowA->Reward_Relic_A : (d == 0 ? "178" : "179");
    std::vector<const DevilRewardData*> forB;
    // The second relic is drawn from all rows again, so it may come from another row than the
    // first. Leaving out the number already chosen keeps a drawn pair from being twice the same
    // relic.
    for (const DevilRewardData* r : rows)
        if (r->Reward_Relic_B != a && OwnedCount(owned, r->Reward_Relic_B) < r->Relic_B_Own_Limit) forB.push_back(r);
    const DevilRewardData* rowB = Draw(forB, &DevilRewardData::Chance);
    const std::string b = rowB ? rowB->Reward_Relic_B : (d == 0 ? "179" : "178");
    return {FindRelic(a), FindRelic(b), a, b};
}

CharacterNpc::RelicPair CharacterNpc::BuildDoctorOffer(int32_t iChapter) {
    const NpcDataManager* npcs = NpcDataManager::_this.get();
    const std::vector<const DoctorRewardData*> rows =
        npcs ? npcs->GetNpcDataList_Doctor(iChapter) : std::vector<const DoctorRewardData*>{};
    const std::vector<RelicData> owned = Owned();
    std::vector<const DoctorRewardData*> forB;
    for (const DoctorRewardData* r : rows)
        if (OwnedCount(owned, r->Relic_No) < r->Own_Limit) forB.push_back(r);
    const DoctorRewardData* rowB = Draw(forB, &DoctorRewardData::Chance);
    // The first relic is fixed at 115 and only the second is drawn; 101 takes its place when no
    // row is below its limit.
    const std::string b = rowB ? rowB->Relic_No : "101";
    return {FindRelic("115"), FindRelic(b), "115", b};
}

std::pair<const RelicData*, int32_t> CharacterNpc::BuildTombRaiderOffer(int32_t iChapter) {
    const NpcDataManager* npcs = NpcDataManager::_this.get();
    const std::vector<const TombRewardData*> rows =
        npcs ? npcs->GetNpcDataList_TombRaider(iChapter) : std::vector<const TombRewardData*>{};
    const std::vector<RelicData> owned = Owned();
    std::vector<const TombRewardData*> candidates;
    // The full quantity has to fit under the limit, unlike in the other offers. With limit 3 and 2
    // owned, a quantity of 1 passes and a quantity of 2 does not.
    for (const TombRewardData* r : rows)
        if (r->Own_Limit >= OwnedCount(owned, r->Reward_Relic) + r->Reward_Qty) candidates.push_back(r);
    const TombRewardData* row = Draw(candidates, &TombRewardData::Chance);
    if (!row) return {FindRelic("101"), 1};
    // The upper bound is exclusive, so the added 1 lets the level reach Reward_Qty: quantity 3
    // gives 1 to 3. The max keeps the range valid for a quantity of 0 or less, which gives level
    // 1.
    return {FindRelic(row->Reward_Relic), platform::Random::Range(1, std::max(row->Reward_Qty, 1) + 1)};
}

void CharacterNpc::TriggerAction(platform::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // The stick is released before the popup opens, so that input held at the moment of contact
    // does not carry on behind it.
    if (JoyStickMovement* stick = JoyStickMovement::_this.get()) {
        stick->Drop();
        stick->StopTouch(true);
        stick->ResetJoyStick();
    }
    // May be null; the offer is then still drawn and traced, but nothing opens.
    PopupManager* popups = PopupManager::_this.get();
    const int32_t chapter = OfferChapter();
    switch (_eNpcType) {
        case NPCType::STORE: {
            const int32_t current = StageManager::_this ? StageManager::_this->_iChapterNum : 0;
            const NpcDataManager* npcs = NpcDataManager::_this.get();
            const std::vector<const StoreRewardData*> rows =
                npcs ? npcs->GetNpcDataList_Store(current) : std::vector<const StoreRewardData*>{};
            std::vector<float> weights;
            for (const StoreRewardData* r : rows) weights.push_back(r->Chance);
            std::vector<const StoreRewardData*> offer;
            for (float pick : FunctionManager::NoOverlapChoose(weights, 3)) {
                const auto i = static_cast<std::size_t>(pick);
                // Picks outside the rows or repeating a row are skipped, so the offer can be
                // shorter than three: a table with two rows gives at most two goods.
                if (pick >= 0 && i < rows.size() && std::find(offer.begin(), offer.end(), rows[i]) == offer.end())
                    offer.push_back(rows[i]);
            }
            std::string goods;
            for (const StoreRewardData* r : offer) goods += (goods.empty() ? "" : ", ") + r->Reward_No;
            Trace(fmt::format("npc: the store offers [{}]", goods));
            if (popups) popups->PopupNPC_Store(offer);
            return;
        }
        case NPCType::DEVIL: {
            const RelicPair p = BuildDevilOffer(chapter);
            Trace(fmt::format("npc: the devil offers relics {} and {}", p.noA, p.noB));
            if (popups) popups->PopupNPC_Devil(p.a, p.b);
            return;
        }
        case NPCType::TOMB_RAIDER: {
            const auto [relic, level] = BuildTombRaiderOffer(chapter);
            Trace(fmt::format("npc: the tomb raider offers relic {} at level {}", RelicNo(relic), level));
            if (popups) popups->PopupNPC_TombRaider(relic, level);
            return;
        }
        case NPCType::DOCTOR: {
            const RelicPair p = BuildDoctorOffer(chapter);
            Trace(fmt::format("npc: the doctor offers relics {} and {}", p.noA, p.noB));
            if (popups) popups->PopupNPC_Doctor(p.a, p.b);
            return;
        }
    }
}

// ---- CharacterManager

void CharacterManager::Awake() {
    _this = this;
    // The tables are read only here, so JsonDataManager must have its data by now. With empty
    // lists, EnableRandomNPC finds no chances and EnableAd finds no row, and both return false.
    if (const JsonDataManager* tables = JsonDataManager::_this.get(); tables && tables->GetJsonData()) {
        _listNPCChanceData = tables->GetJsonData()->listNPCChanceData;
        _listADChanceData = tables->GetJsonData()->listADChanceData;
    }
}

CharacterNpc* CharacterManager::NpcOf(NPCType type) const {
    switch (type) {
        case NPCType::STORE: return _scrNpc_Store.get();
        case NPCType::DEVIL: return _scrNpc_Devil.get();
        case NPCType::TOMB_RAIDER: return _scrNpc_TombRaider.get();
        case NPCType::DOCTOR: return _scrNpc_Doctor.get();
    }
    return nullptr;
}

void CharacterManager::DisableNpc() {
    // Clearing the flag makes an IECameraCheck that is still waiting end at its next step.
    _bNpcEnable = false;
    for (NPCType t : {NPCType::STORE, NPCType::DEVIL, NPCType::TOMB_RAIDER, NPCType::DOCTOR})
        if (CharacterNpc* npc = NpcOf(t)) npc->DisableCharacter();
}

// More than a getter: it sets _bNpcEnable by whether the NPC exists. After a successful call
// EnableNpc returns at once, and EnableRandomNPC reports true without rolling.
Character* CharacterManager::GetNpc(NPCType type) {
    _bNpcEnable = false;
    CharacterNpc* npc = NpcOf(type);
    if (npc) _bNpcEnable = true;
    return npc;
}

void CharacterManager::EnableNpc(NPCType type) {
    // The room's clear may be checked twice (the last kill's slow finish); one NPC per room.
    if (_bNpcEnable) return;
    // Set before the camera check starts, because that routine gives up when it finds the flag
    // cleared.
    _bNpcEnable = true;
    CharacterNpc* npc = NpcOf(type);
    const StageManager* stages = StageManager::_this.get();
    battle::Trace(world(), fmt::format("npc: the {} waits at the gate (room {})", NameOf(type),
                                       stages ? stages->_iCurrentStageNo : 0));
    if (!npc) {
        // No NPC of that kind in the scene: the room must not stay shut.
        platform::LogError("CharacterManager: no NPC object of kind {}", static_cast<int>(type));
        _bNpcEnable = false;
        if (StageManager* s = StageManager::_this.get()) s->GateOn();
        return;
    }
    // This leaves the collider off, so the NPC cannot be triggered until EnableCollider is called.
    npc->EnableCharacter();
    // The NPC stands 2 units from the gate towards lower z. Without a stage it keeps its old
    // position.
    if (const Stage* stage = stages ? stages->GetStage() : nullptr)
        npc->SetPosition(stage->GetGatePos() - platform::Vector3(0, 0, 2));
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IECameraCheck(platform::Ref<CharacterNpc>(npc)));
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_portal_out");
}

platform::Routine CharacterManager::IECameraCheck(platform::Ref<CharacterNpc> npc) {
    if (!npc) co_return;
    // Hidden first, since the NPC is placed before the gate need be in view.
    npc->gameObject()->SetActive(false);
    StageManager* stages = StageManager::_this.get();
    // The gate is looked up once. If there is none, or it goes away, the routine ends without
    // showing the NPC.
    platform::Ref<Gate> gate(stages ? stages->GetGate() : nullptr);
    while (true) {
        // Yielding at the top means the continue below also waits a frame; otherwise a missing
        // camera would loop forever within one frame.
        co_yield nullptr;
        CharacterNpc* n = npc.get();
        // A closed NPC is not shown again by a check still waiting for the gate.
        if (!n || !gate || !CharacterManager::_this || !CharacterManager::_this->_bNpcEnable) co_return;
        const CameraMovement* rig = CameraMovement::_this.get();
        platform::Camera* cam = rig ? rig->GetMainCamera() : nullptr;
        if (!cam) continue;
        const platform::Vector3 p = cam->WorldToScreenPoint(gate->transform()->position());
        const auto& screen = n->world().Get<platform::Screen>();
        // The z test is needed because a point behind the camera can also project to coordinates
        // inside the screen. The gate's position must lie strictly inside: on a screen 1080 wide,
        // x 1079 passes and x 1080 does not.
        if (p.x > 0 && p.y > 0 && p.z > 0 && p.x < static_cast<float>(screen.width()) &&
            p.y < static_cast<float>(screen.height())) {
            n->gameObject()->SetActive(true);
            battle::Trace(n->world(), "npc: shown, the gate is in view");
            co_return;
        }
    }
}

bool CharacterManager::EnableRandomNPC(int32_t iChapter) {
    if (_bNpcEnable) return true;  // already rolled for this room
    const int32_t mode = GameDataDefine::GetModeNo();
    std::vector<float> chances;
    // Only the order of the matching rows says which NPC a chance belongs to, so the table must
    // list store, devil, tomb raider and doctor in that order for each chapter and mode.
    for (const NPCChanceData& row : _listNPCChanceData)
        if (row.Chapter == iChapter && row.Mode == mode) chances.push_back(row.Chance);
    float sum = 0;
    for (float c : chances) sum += c;
    if (sum <= 0) return false;
    // Slot 0 stands for no NPC and takes what is left of 1: chances of 0.1, 0.2, 0.1 and 0.1 leave
    // 0.5. If they add up to more than 1, it gets weight 0 instead of a negative one.
    std::vector<float> weights{std::max(0.0f, 1 - sum)};
    weights.insert(weights.end(), chances.begin(), chances.end());
    const int index = static_cast<int>(FunctionManager::Choose(weights));
    // True means the roll chose an NPC, even if the scene has none of that kind; EnableNpc then
    // calls GateOn itself.
    switch (index) {
        case 1: EnableNpc(NPCType::STORE); return true;
        case 2: EnableNpc(NPCType::DEVIL); return true;
        case 3:
            // Without any owned relic the tomb raider's roll ends as no NPC; it is not rolled
            // again for another kind.
            if (Owned().empty()) return false;
            EnableNpc(NPCType::TOMB_RAIDER);
            return true;
        case 4: EnableNpc(NPCType::DOCTOR); return true;
        default: return false;
    }
}

bool CharacterManager::EnableAd(int32_t iChapter) {
    const int32_t mode = GameDataDefine::GetModeNo();
    // Only the first row for this chapter and mode counts; without one there is no ad.
    auto it = std::find_if(_listADChanceData.begin(), _listADChanceData.end(),
                           [&](const ADChanceData& r) { return r.Chapter == iChapter && r.Mode == mode; });
    if (it == _listADChanceData.end()) return false;
    // Index 0 is the ad and index 1 is nothing, so a Chance of 0.3 is weighed against 0.7.
    if (static_cast<int>(FunctionManager::Choose({it->Chance, 1 - it->Chance})) != 0) return false;
    if (PopupManager* popups = PopupManager::_this.get()) popups->PopupNPC_Ad();
    // Reports the won roll, even when there was no PopupManager to show it. _bNpcEnable is not
    // touched, so an ad does not count as the room's NPC.
    return true;
}

}  // namespace qm
