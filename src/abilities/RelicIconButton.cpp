/*
 * Fills one card with either a relic or a plain reward and forwards a click to the matching
 * callback. The setters store the record, set _bRelic and fill the images and texts; PointClick
 * later reads that flag to choose between the two callbacks. Both kinds share the same widgets, so
 * a setter also has to switch the two info texts when the card changes its use.
 */
#include "abilities/RelicIconButton.hpp"

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/EquipmentManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/localization/LocalizingManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"

namespace qm {

namespace {
void Show(platform::Ref<platform::Text>& t, bool bShow) {
    if (t) t->gameObject()->SetActive(bShow);
}
}  // namespace

// The rank, turned into text, picks the background sprites. Without bShowFrames the description
// background is left alone and the icon background gets its sprite but is not switched on. Without
// an atlas the sprites are cleared instead of showing the previous relic.
void RelicIconButton::SetSprites(const RelicData& data, bool bShowFrames) {
    MyAtlasManager* atlas = MyAtlasManager::_this.get();
    const std::string rank = std::to_string(data.Rank);
    if (_imgIcon) _imgIcon->sprite = atlas ? atlas->GetRelicSprite(data.No) : nullptr;
    if (_imgIconBg) {
        _imgIconBg->sprite = atlas ? atlas->GetRelicSprite_IconBg(rank) : nullptr;
        if (bShowFrames) _imgIconBg->gameObject()->SetActive(true);
    }
    if (_imgDescBg && bShowFrames) {
        _imgDescBg->sprite = atlas ? atlas->GetRelicSprite_DescBg(rank) : nullptr;
        _imgDescBg->gameObject()->SetActive(true);
    }
}

// Level 1 or lower shows the bare name and the plain description; from level 2 on the name gets
// its level and colour, and the accumulated description is used.
void RelicIconButton::SetName(const RelicData& data, int32_t iLevel) {
    const bool level = iLevel > 1;
    if (_txtName) {
        _txtName->SetText(level ? fmt::format("{0} Lv{1}", data.GetLocalText_Relic(), iLevel) : data.GetLocalText_Relic());
        _txtName->color = level ? GameDataDefine::_gColorRelicCount : GameDataDefine::_gColorNormal;
    }
    if (_txtInfo) _txtInfo->SetText(level ? data.GetLocalText_AccuDesc() : data.GetLocalText_Desc());
}

void RelicIconButton::SetRelicData(const RelicData& data, std::function<void(const RelicData&)> action, bool bReward) {
    Show(_txtInfo, true);
    Show(_txtInfo2, false);
    _data = data;
    _bRelic = true;
    _actionClick = std::move(action);
    SetSprites(data, true);
    const int32_t n = RelicManager::_this ? RelicManager::_this->GetRelicCount(data.Type_enum) : 0;
    const int32_t b = bReward ? 1 : 0;
    // With bReward the card shows the level after taking the relic: 0 owned gives 1, and 1 owned
    // gives 2. Without it, 0 or 1 owned gives 1, and 2 gives 2.
    SetName(data, n > 1 - b ? n + b : 1);
}

void RelicIconButton::SetRelicData(const RelicData& data, std::function<void(const RelicData&)> action, int32_t iLv) {
    Show(_txtInfo, true);
    Show(_txtInfo2, false);
    _data = data;
    _bRelic = true;
    _actionClick = std::move(action);
    SetSprites(data, true);
    SetName(data, iLv);
}

void RelicIconButton::SetRelicDataIconAndCount(const RelicData& data, int32_t iCount) {
    _data = data;
    _bRelic = true;
    SetSprites(data, false);
    // A single copy shows no number, so the text is emptied to remove the count of an earlier
    // relic.
    if (_txtName) _txtName->SetText(iCount >= 2 ? std::to_string(iCount) : std::string());
}

void RelicIconButton::SetRelicDataIconAndCount(const RelicData& data, int32_t iCount,
                                               std::function<void(const RelicData&)> action) {
    SetRelicDataIconAndCount(data, iCount);
    if (_imgIconBg) _imgIconBg->gameObject()->SetActive(true);
    _actionClick = std::move(action);
}

void RelicIconButton::SetRelicDataUnlock(const RelicData& data) {
    Show(_txtInfo, true);
    Show(_txtInfo2, false);
    _data = data;
    _bRelic = true;
    SetSprites(data, true);
    SetName(data, 1);
}

void RelicIconButton::SetDataNoRelic(const RewardListData& data, std::function<void(const RewardListData&)> action) {
    // The unit words are fetched once per card and then reused.
    if (!_bValues) {
        _bValues = true;
        if (LocalizingManager* local = LocalizingManager::_this.get()) {
            const auto words = local->GetLocalizingValues({"local0029", "local0030"});
            for (size_t i = 0; i < values.size() && i < words.size(); ++i) values[i] = words[i];
        }
    }
    _rewardData = data;
    _bRelic = false;
    _actionClickReward = std::move(action);
    MyAtlasManager* atlas = MyAtlasManager::_this.get();
    // Currency rewards write the amount to the second info text and hide the first, the reverse of
    // what relics and materials do. The unit comes from values: index 0 for coins, index 1 for
    // jewels.
    auto amountLine = [&](const char* icon, const std::string& unit) {
        if (_imgIcon) _imgIcon->sprite = atlas ? atlas->GetRelicSpriteFullName(icon) : nullptr;
        if (_txtInfo2) {
            _txtInfo2->SetText(fmt::format("{0} {1}", data._iAmount, unit));
            _txtInfo2->color = GameDataDefine::_gColorNormal;
        }
        Show(_txtInfo, false);
        Show(_txtInfo2, true);
    };
    if (data._iType == 42) {
        const MaterialData* mat = EquipmentManager::_this ? EquipmentManager::_this->FindMaterialData(data._strNo) : nullptr;
        if (_imgIcon) _imgIcon->sprite = atlas ? atlas->GetRelicSpriteFullName("reward_" + data._strNo) : nullptr;
        if (_txtName && mat) {
            _txtName->SetText(mat->GetLocalText_ItemName());
            _txtName->color = GameDataDefine::_gColorNormal;
        }
        if (_txtInfo && mat) _txtInfo->SetText(mat->GetLocalText_ItemDesc());
        Show(_txtInfo, true);
        Show(_txtInfo2, false);
    } else if (data._iType == 21) {
        amountLine("reward_Jewel", values[1]);
    } else if (data._iType == 11) {
        amountLine("reward_coin", values[0]);
    }
}

void RelicIconButton::ResetIconBg() {
    if (_imgIconBg && MyAtlasManager::_this) _imgIconBg->sprite = MyAtlasManager::_this->GetRelicSprite_IconBg("1");
}

// The flag decides, not which callback is set, because a reused card can still hold the callback
// of its other use.
void RelicIconButton::PointClick() {
    if (_bRelic) {
        if (_actionClick) _actionClick(_data);
    } else if (_actionClickReward) {
        _actionClickReward(_rewardData);
    }
}

}  // namespace qm
