/*
 * Shows the outcome of a box opening, one item or a grid, and sells another opening of the same
 * box from the same popup. SetData loads the result and the price of the next opening, animation
 * callbacks then drive the reveal, and AnimationFinish raises _bFinish, without which the one-more
 * and exit buttons do nothing. A repeat purchase rolls first, then charges, adds the items and
 * saves; the save callback feeds the new result back through SetData and Replay. _bOne, set by
 * whichever SetData ran last, selects the single or ten path.
 */
#include "equipment_shop/MainScene_ShopBoxPopup.hpp"

#include <fmt/format.h>

#include "equipment_shop/ShopLobby.hpp"
#include "equipment_shop/ShopSupport.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
// The parts passed to SaveData by both one-more purchases. LOCAL_ETC is not among them, since each
// purchase writes it separately through SaveData_Local.
const std::vector<SaveDataType> kBoxParts = {SaveDataType::NORMAL, SaveDataType::PURCHASE,
                                             SaveDataType::INVEN};

// Gives a null sprite when the atlas manager does not exist, so callers need no check of their
// own.
platform::SpritePtr EtcSprite(const std::string& name) {
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    return atlas ? atlas->GetEtcSprite(name) : nullptr;
}
}  // namespace

// ---- grid cell

void LootBoxSlot::SetData(const InGameData_Equip_Info& item) {
    // Classes count from 1 and the effects from 0, so a class 3 item lights element 2 and switches
    // the others off. A class outside the list leaves all effects off, which also clears what a
    // reused cell showed before.
    _strNo = item._strNo;
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (auto* bg = _imgBg.get(); bg && atlas)
        bg->sprite = atlas->GetEtcSprite(fmt::format("bg_slot_class_{}", item._iClass));
    if (auto* icon = _imgIcon.get(); icon && atlas) icon->sprite = atlas->GetEquipSprite(item._strNo);
    for (std::size_t i = 0; i < _goEffectRarity.size(); ++i)
        shop::SetActive(_goEffectRarity[i].get(), static_cast<int32_t>(i) == item._iClass - 1);
}

// ---- showing

void MainScene_ShopBoxPopup::OnEnable() {
    // Back is blocked while the reveal plays; AnimationFinish releases it with StartBack. The
    // action registered here must be the same one OnDisable removes.
    if (auto* back = BackBtnManager::_this.get()) {
        back->StopBack();
        back->SetAction(BackAction::Of(this, &MainScene_ShopBoxPopup::BtnExit));
    }
}

void MainScene_ShopBoxPopup::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_ShopBoxPopup::BtnExit));
}

// Connects the box animation's relay to this popup: the first callback starts the item reveal, the
// second plays the opening sound. The callbacks hold a Ref and test it, so one that arrives after
// the popup is gone does nothing.
void MainScene_ShopBoxPopup::Init() {
    if (auto* relay = _animFuncBox.get()) {
        platform::Ref<MainScene_ShopBoxPopup> self(this);
        relay->SetAction({[self] {
                              if (self) self->BoxOpenFinish();
                          },
                          [self] {
                              if (self) self->PlaySound();
                          }});
    }
}

void MainScene_ShopBoxPopup::ShowBoxArt(int32_t iChestNo) {
    shop::SetActive(_goSpecial.get(), iChestNo == shop::kChestSpecial);
    shop::SetActive(_goNormal.get(), iChestNo != shop::kChestSpecial);
}

// The icon shows the currency the price is charged in: cash for every box price, whatever the
// row's cost type (a gold icon over a cash charge would mislead).
void MainScene_ShopBoxPopup::SetPriceIcon() {
    if (auto* icon = _imgBtnIcon.get()) icon->sprite = EtcSprite("icon_cash");
}

void MainScene_ShopBoxPopup::SetData(const EquipmentData& item, const ShopBoxData& box, bool bItemOrAd,
                                     std::function<void()> actionExit) {
    // Cleared first because the key branch below sets no price, which leaves 0 to mean that a key
    // pays.
    _iCost = 0;
    _bFinish = false;
    _bOne = true;
    ShowBoxArt(box.Chest_No);
    if (auto* anim = _anim.get()) anim->SetInteger("iState", 0);
    _iClassNo = item.Class;
    ShopLobby::Get().DisableBottom();
    ShopLobby::Get().DisableTop();
    // One-more purchases pass nullptr here, which keeps the exit action given when the popup was
    // first opened.
    if (actionExit) _actionExit = std::move(actionExit);
    _shopData = box;
    _equipData = item;

    if (auto* icon = _imgItemIcon.get())
        if (const MyAtlasManager* atlas = MyAtlasManager::_this.get())
            icon->sprite = atlas->GetEquipSprite(item.No);
    if (auto* name = _txtName.get()) {
        name->SetText(item.GetLocalText_ItemName());
        if (auto c = GameDataDefine::_dicClassColor.find(item.Class);
            c != GameDataDefine::_dicClassColor.end())
            name->color = c->second;
    }
    if (auto* desc = _txtDesc.get()) desc->SetText(item.GetLocalText_ItemDesc());

    // Three cases for the next opening. After a key or ad with a key still owned, the button shows
    // the key and "1". After a key or ad with none left, it asks One_Cost_Qty. After a cash
    // opening, it asks One_More_Cost_Qty. For example, with two keys, opening by one leaves the
    // key button up, and opening by the second turns it into the One_Cost_Qty price.
    if (bItemOrAd && box.Is_Item == 1 && shop::KeysOwned(box.Chest_No) > 0) {
        if (auto* icon = _imgBtnIcon.get())
            if (const MyAtlasManager* atlas = MyAtlasManager::_this.get())
                icon->sprite = atlas->GetMaterialSprite(shop::KeyOf(box.Chest_No));
        if (auto* t = _txtBtnText.get()) t->SetText("1");
    } else if (bItemOrAd) {
        _iCost = box.One_Cost_Qty;
        SetPriceIcon();
        if (auto* t = _txtBtnText.get()) t->SetText(std::to_string(_iCost));
    } else {
        _iCost = box.One_More_Cost_Qty;
        SetPriceIcon();
        if (auto* t = _txtBtnText.get()) t->SetText(std::to_string(_iCost));
    }
    ShopLobby::Get().SetTouchTop(false);
}

void MainScene_ShopBoxPopup::SetData(const std::vector<EquipPtr>& items, const ShopBoxData& box,
                                     std::function<void()> actionExit) {
    _iCost = 0;
    _bFinish = false;
    _bOne = false;
    ShowBoxArt(box.Chest_No);
    if (auto* anim = _anim.get()) anim->SetInteger("iState", 0);
    // Ten items have no single class, so the reveal uses animator state 1 for the whole batch.
    _iClassNo = 1;
    ShopLobby::Get().DisableBottom();
    ShopLobby::Get().DisableTop();
    if (actionExit) _actionExit = std::move(actionExit);
    _shopData = box;
    _iCells = 0;
    // Cells are filled while hidden and appear only in AnimationFinish, so the grid does not give
    // away the draw early. Items beyond the number of cells are not shown.
    for (std::size_t i = 0; i < _listSlot.size(); ++i)
        if (LootBoxSlot* cell = _listSlot[i].get()) cell->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < items.size() && i < _listSlot.size(); ++i) {
        LootBoxSlot* cell = _listSlot[i].get();
        if (!cell || !items[i]) continue;
        cell->SetData(*items[i]);
        _iCells = i + 1;
    }
    _iCost = box.Ten_More_Cost_Qty;
    SetPriceIcon();
    if (auto* t = _txtBtnText.get()) t->SetText(std::to_string(_iCost));
    ShopLobby::Get().SetTouchTop(false);
}

// ---- the opening

void MainScene_ShopBoxPopup::BoxOpen() {
    if (auto* anim = _animBox.get()) {
        // Clearing the trigger first drops one left pending from an earlier opening, so that a
        // single open is queued.
        anim->ResetTrigger("open");
        anim->SetTrigger("open");
    }
}

void MainScene_ShopBoxPopup::BoxOpen10() {
    BoxOpen();
}

void MainScene_ShopBoxPopup::BoxOpenFinish() {
    auto* anim = _anim.get();
    if (!anim) return;
    // Switching the object off and on restarts the reveal from its beginning. The state is set
    // again afterwards so that it holds even if reactivation resets the animator's parameters.
    anim->SetInteger("iState", _iClassNo);
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    anim->SetInteger("iState", _iClassNo);
}

void MainScene_ShopBoxPopup::PlaySound() {
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX("fx_box_open");
}

void MainScene_ShopBoxPopup::AnimationFinish() {
    // From here the one-more and exit buttons respond and the back button works again.
    _bFinish = true;
    // The ten-box reveal ends with the grid of what was drawn.
    if (!_bOne)
        for (std::size_t i = 0; i < _listSlot.size() && i < _iCells; ++i)
            if (LootBoxSlot* cell = _listSlot[i].get()) cell->gameObject()->SetActive(true);
    if (auto* back = BackBtnManager::_this.get()) back->StartBack();
    shop::Trace(world(), _bOne ? "box result shown: " + (_equipData ? _equipData->No : std::string("?"))
                               : "ten box results shown");
}

void MainScene_ShopBoxPopup::DiableTop() {
    ShopLobby::Get().DisableTop();
}
void MainScene_ShopBoxPopup::EnableTop() {
    ShopLobby::Get().EnableTop();
}
void MainScene_ShopBoxPopup::BtnBg() {
    ShopLobby::Get().EnableTop();
}

void MainScene_ShopBoxPopup::ResetReveal() {
    if (auto* anim = _anim.get()) {
        anim->Rebind();
        anim->SetInteger("iState", 0);
    }
}

// The toggle also runs OnDisable and OnEnable, so the back action is registered anew and back
// stays blocked until the new reveal ends.
void MainScene_ShopBoxPopup::Replay() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

// ---- one more

void MainScene_ShopBoxPopup::BtnOneMore() {
    if (!_bFinish) return;
    if (_bOne)
        BtnOneMore_One();
    else
        BtnOneMore_Ten();
}

// Both the single and the ten purchase roll with kRollTen. The result can be null, and callers
// check it before charging.
EquipPtr MainScene_ShopBoxPopup::RandomReward(int32_t iChestNo) {
    return shop::RollBox(iChestNo, shop::kRollTen, false);
}

void MainScene_ShopBoxPopup::BtnOneMore_One() {
    if (!_bFinish) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    _bUseItem = false;
    const int32_t chest = _shopData.Chest_No;
    // A key goes before cash; the cash check applies only when no key can be used.
    const bool byKey = _shopData.Is_Item == 1 && shop::KeysOwned(chest) > 0;
    if (!byKey && !shop::CanPay(shop::kBoxCurrency, _iCost)) {
        ShopLobby::Get().Toast(shop::Text(shop::ShortageKey(shop::kBoxCurrency)));
        return;
    }
    EquipPtr item = RandomReward(chest);
    const EquipmentData* row = item ? shop::FindEquipment(item->_strNo) : nullptr;
    // Nothing has been charged or stored yet, so a failed roll or an item without a table row
    // leaves the player's balance and the shown result untouched.
    if (!row) return;
    ResetReveal();
    _equipData = *row;
    if (byKey) {
        _bUseItem = true;
        shop::TakeKey(chest);
    } else {
        shop::Pay(shop::kBoxCurrency, _iCost);
    }
    gdm->AddGameData_Inven_Equip(item);
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    shop::Trace(world(),
                fmt::format("one more box {} by {}: {}", chest, byKey ? "key" : "cash", item->_strNo));
    platform::Ref<MainScene_ShopBoxPopup> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (self) self->SaveFinishAction_One(ok);
        },
        kBoxParts);
}

void MainScene_ShopBoxPopup::SaveFinishAction_One(bool bResult) {
    // SetData must come before Replay, because re-enabling the popup plays whatever state is
    // loaded. _bUseItem tells SetData whether this opening was paid by key, which decides the next
    // price.
    if (!bResult || !_equipData) return;
    SetData(*_equipData, _shopData, _bUseItem, nullptr);
    ShopLobby::Get().NewCheckIndividual(0);
    shop::RefreshTop(shop::kBoxCurrency);
    Replay();
}

void MainScene_ShopBoxPopup::BtnOneMore_Ten() {
    if (!_bFinish) return;
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm) return;
    // Checked against the full ten-box price, before the number of successful rolls is known.
    if (!shop::CanPay(shop::kBoxCurrency, _iCost)) {
        ShopLobby::Get().Toast(shop::Text(shop::ShortageKey(shop::kBoxCurrency)));
        return;
    }
    std::vector<EquipPtr> rolled;
    for (int i = 0; i < 10; ++i)
        if (EquipPtr item = RandomReward(_shopData.Chest_No)) rolled.push_back(std::move(item));
    // What did not roll is not charged; with nothing rolled the popup keeps its last result.
    if (rolled.empty()) {
        shop::Trace(world(),
                    fmt::format("ten more boxes {}: nothing rolled, nothing charged", _shopData.Chest_No));
        return;
    }
    // The price follows the items actually rolled: if 8 of 10 rolls succeed, TenPrice receives 8
    // and those 8 items are added.
    const int32_t price = shop::TenPrice(_iCost, rolled.size());
    ResetReveal();
    _listEquip = std::move(rolled);
    for (const EquipPtr& item : _listEquip) gdm->AddGameData_Inven_Equip(item);
    shop::Pay(shop::kBoxCurrency, price);
    gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
    shop::Trace(world(), fmt::format("ten more boxes {} for {} cash: {} items", _shopData.Chest_No, price,
                                     _listEquip.size()));
    platform::Ref<MainScene_ShopBoxPopup> self(this);
    gdm->SaveData(
        [self](bool ok) {
            if (self) self->SaveFinishAction_Ten(ok);
        },
        kBoxParts);
}

void MainScene_ShopBoxPopup::SaveFinishAction_Ten(bool bResult) {
    if (!bResult) return;
    // _listEquip is passed by reference, which works because this SetData reads the list and does
    // not assign the member.
    SetData(_listEquip, _shopData, nullptr);
    ShopLobby::Get().NewCheckIndividual(0);
    shop::RefreshTop(shop::kBoxCurrency);
    Replay();
}

// Also the back button's action. Hiding the popup triggers OnDisable, which unregisters it, and
// SetTouchTop(true) undoes the lock made by SetData.
void MainScene_ShopBoxPopup::BtnExit() {
    if (!_bFinish) return;
    ResetReveal();
    if (_actionExit) _actionExit();
    gameObject()->SetActive(false);
    ShopLobby::Get().SetTouchTop(true);
    shop::Trace(world(), "box result closed");
}

}  // namespace qm
