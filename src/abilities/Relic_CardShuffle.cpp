/*
 * Shows one relic's icon and rank frame on a card and keeps the card on a target for a fixed time.
 * FireRelic looks both pictures up by the number in `_iAt`, then starts IEFollow, which moves the
 * card and finally switches it off. Each FireRelic raises `life_`, so the routine of an earlier
 * draw ends at its next step and cannot hide the new card early.
 */
#include "abilities/Relic_CardShuffle.hpp"

#include <fmt/format.h>

#include <string>

#include "abilities/RelicSupport.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"

namespace qm {

void Relic_CardShuffle::FireRelic(platform::Transform* target) {
    const std::string no = std::to_string(_iAt);
    MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (_imgCard) _imgCard->sprite = atlas ? atlas->GetRelicSprite(no) : nullptr;
    const RelicData* row = RelicDataManager::_this ? RelicDataManager::_this->FindRelic(no) : nullptr;
    if (_imgCardBg && row) _imgCardBg->sprite = atlas ? atlas->GetRelicSprite_IconBg(std::to_string(row->Rank)) : nullptr;
    relic::Trace(*this, fmt::format("relic: card shuffle draws {}", no));
    relic::Run(IEFollow(platform::Ref<platform::GameObject>(target ? target->gameObject() : nullptr), ++life_), gameObject());
}

platform::Routine Relic_CardShuffle::IEFollow(platform::Ref<platform::GameObject> target, int life) {
    platform::Ref<Relic_CardShuffle> self(this);
    float elapsed = 0;
    while (self && life_ == life) {
        if (elapsed >= 6.0f) {
            gameObject()->SetActive(false);
            co_return;
        }
        elapsed += relic::Dt(*this);
        // Without a target the card stays where it is, and its time still runs.
        if (target) transform()->SetPosition(target->transform()->position());
        co_yield nullptr;
    }
}

}  // namespace qm
