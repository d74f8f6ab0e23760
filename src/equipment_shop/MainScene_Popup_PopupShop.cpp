/*
 * Runs the package shop with its limited, daily, weekly and first-purchase tabs.
 * NewCheck_PopupShop rolls a period over in the save, and the check method of each tab then picks
 * the packages due and has BuildTab make one row for each. A click passes from the row through a
 * period check to Purchase and the IEPurchase routine, which pays, records the product as bought
 * and grants the reward with one save; SaveFinish then removes the row. The clock text, the empty
 * sign and the time flags are shared by the tabs, so the check that runs last decides them.
 */
#include "equipment_shop/MainScene_Popup_PopupShop.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "equipment_shop/ShopLobby.hpp"
#include "equipment_shop/ShopSupport.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/lookups/ShopDataManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/services/AdManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TimeSpanText.hpp"
#include "platform/core/World.hpp"
#include "progress/AccountClock.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace {

// These enum values also serve as indices into the per-tab lists, such as _goNew, _goCategory and
// _goSlotParent, so a change of their order must be matched in those lists.
constexpr int kLimit = static_cast<int>(PopupShopIndex::LIMIT);
constexpr int kDaily = static_cast<int>(PopupShopIndex::DAILY);
constexpr int kWeekly = static_cast<int>(PopupShopIndex::WEEKLY);
constexpr int kFirst = static_cast<int>(PopupShopIndex::FIRST);
constexpr int32_t kReviewApp = 3;

// Price, goods and the bought list go out in the same save, so a purchase is not stored in part by
// separate calls.
const std::vector<SaveDataType> kPackageParts = {SaveDataType::NORMAL, SaveDataType::INVEN,
                                                 SaveDataType::ENERGY, SaveDataType::PURCHASE};

// For this app type the limited, daily and weekly tabs ignore their config rows and periods and
// offer the whole table.
bool ReviewBuildApp() {
    return ServerDefine::_gAppType == kReviewApp;
}

// Null stands for a missing manager as well as a missing row; the tab checks take either as a
// closed tab.
const ConfigData* Config(ConfigDataType type) {
    const ServerDataManager* store = ServerDataManager::_this.get();
    return store ? store->FindConfigData(type) : nullptr;
}

// A whole number, or the fallback for any other text.
int64_t WholeNumber(const std::string& text, int64_t fallback) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // The text must be consumed to its end: "12" gives 12, while "12a", an empty text and a number
    // too large for 64 bits give the fallback.
    return r.ec == std::errc() && r.ptr == end ? v : fallback;
}

// A number (sale numbers may carry a fraction), or the fallback for any other text.
double Number(const std::string& text, double fallback) {
    // strtod reads nothing from an empty text and leaves end at its start, which is also its end,
    // so the test below would accept it as 0.
    if (text.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() ? v : fallback;
}

bool Contains(const std::vector<std::string>& list, const std::string& no) {
    return std::find(list.begin(), list.end(), no) != list.end();
}

platform::DateTime Midnight(const platform::DateTime& t) {
    return FunctionManager::GetDate_DeleteUnderHour(t);
}

// The span views rows owned by ShopDataManager, and the pointers that RowsOfGroup collects lead
// into the same storage. They are for use at once, not for keeping.
std::span<const PopupShopRewardData> TableOf(int tab) {
    const ShopDataManager* data = ShopDataManager::_this.get();
    if (!data) return {};
    switch (tab) {
        case kLimit:
            return data->GetProductShopDataList_Limit();
        case kDaily:
            return data->GetProductShopDataList_Daily();
        case kWeekly:
            return data->GetProductShopDataList_Weekly();
        case kFirst:
            return data->GetProductShopDataList_First();
        default:
            return {};
    }
}

std::vector<const PopupShopRewardData*> RowsOfGroup(std::span<const PopupShopRewardData> table,
                                                    int64_t group) {
    std::vector<const PopupShopRewardData*> out;
    for (const PopupShopRewardData& r : table)
        if (r.Group == group) out.push_back(&r);
    return out;
}

// Today's group of the daily tab: Monday 1 .. Sunday 7.
int32_t DailyGroup(const platform::DateTime& now) {
    return FunctionManager::GetDayOfWeek(Midnight(now));
}

// The week's group of the weekly tab, none (0) for an empty table or a rotation without length.
int32_t WeeklyGroup(const platform::DateTime& now) {
    const auto table = TableOf(kWeekly);
    // The first row's group is taken as the number of groups in the rotation, so the table has to
    // open with a row of the highest group.
    if (table.empty() || table.front().Group <= 0) return 0;
    const int32_t n = table.front().Group;
    const int32_t w = FunctionManager::GetWeeks(ServerDefine::_gFirstDateTime, now, true);
    // In C++ the remainder of a negative number is negative, hence the second step. With 4 groups,
    // week 5 gives 1 and so group 2; week -1 gives -1, then 3, and so group 4.
    return ((w % n) + n) % n + 1;
}

}  // namespace

// ---- periods and new-marks

bool NewCheck_PopupShop(PopupShopIndex eIndex) {
    // More than a query: when a new period has begun it also empties that tab's bought list,
    // stores the new period and saves. Without the purchase or local save it reports no mark and
    // changes nothing.
    GameDataManager* gdm = GameDataManager::_this.get();
    const auto purchase = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    const auto etc = gdm ? gdm->GetSaveLocalData_Etc() : nullptr;
    if (!purchase || !etc) return false;
    auto& p = *purchase;
    const platform::DateTime now = AccountClock::Now();
    switch (eIndex) {
        case PopupShopIndex::LIMIT: {
            const ConfigData* row = Config(ConfigDataType::LIMIT_PACK);
            // A sale that has ended shows no mark and does not touch the record.
            if (!row || !(row->EndTime() > now)) return false;
            // A recorded text with a colon is not a sale number. It counts as -1, so a sale
            // numbered 0 or higher is taken as new.
            const std::string recorded = p._strProductPurchase_Limit.find(':') != std::string::npos
                                             ? "-1"
                                             : p._strProductPurchase_Limit;
            // A higher sale number starts a new sale: from "3" to "3.5" counts, and an equal
            // number does not. Storing the number below makes this happen once per sale, and
            // clearing the list lets its packages be bought again.
            if (Number(recorded, -1) < Number(row->_strValue2, -1)) {
                etc->_bPopupShopNew_Limit = true;
                etc->_iPopupShopGroupNo_Limit = static_cast<int32_t>(WholeNumber(row->_strValue1, 0));
                p._strProductPurchase_Limit = row->_strValue2;
                p._listPurchasePopupShopList_Limit.clear();
                gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
                gdm->SaveData({SaveDataType::PURCHASE});
            }
            // The mark lasts over later calls until BtnCategory clears it when the player opens
            // the tab.
            return etc->_bPopupShopNew_Limit;
        }
        case PopupShopIndex::DAILY: {
            if (!Config(ConfigDataType::DAILY_PACK)) return false;
            // Both times are cut to midnight, so the date counts and not the hours between: a
            // record of Monday 23:50 is out of date on Tuesday at 00:10.
            if (Midnight(now) > Midnight(AccountClock::Read(p._strProductPurchase_DailyTime))) {
                p._listPurchasePopupShopList_Daily.clear();
                p._strProductPurchase_DailyTime = AccountClock::Write(now);
                gdm->SaveData({SaveDataType::PURCHASE});
                return true;
            }
            // Later on the same day the mark depends on the ad packages alone: it stays on while
            // one in today's group has not been taken.
            for (const PopupShopRewardData* r : RowsOfGroup(TableOf(kDaily), DailyGroup(now))) {
                const ShopProductData* product = shop::FindProduct(r->Product_No);
                if (product && product->Cost_Type == shop::kCostAd &&
                    !Contains(p._listPurchasePopupShopList_Daily, r->Product_No))
                    return true;
            }
            return false;
        }
        case PopupShopIndex::WEEKLY: {
            if (!Config(ConfigDataType::WEEKLY_PACK)) return false;
            const platform::DateTime first = ServerDefine::_gFirstDateTime;
            // Weeks are counted from the same first date on both sides, so the record is renewed
            // once when the count rises, not seven days after the last visit.
            if (FunctionManager::GetWeeks(first, now, true) >
                FunctionManager::GetWeeks(first, AccountClock::Read(p._strProductPurchase_WeeklyTime),
                                          true)) {
                etc->_bPopupShopNew_Weekly = true;
                p._strProductPurchase_WeeklyTime = AccountClock::Write(now);
                p._listPurchasePopupShopList_Weekly.clear();
                gdm->SaveData_Local(SaveDataType::LOCAL_ETC);
                gdm->SaveData({SaveDataType::PURCHASE});
            }
            return etc->_bPopupShopNew_Weekly;
        }
        case PopupShopIndex::FIRST:
            // This tab has no period; its mark stays until each product in the table has been
            // bought.
            for (const PopupShopRewardData& r : TableOf(kFirst))
                if (!Contains(p._listPurchasePopupShopList_First, r.Product_No)) return true;
            return false;
        default:
            return false;
    }
}

// ---- a package row

void MainScene_Popup_PopupShop_Slot::SetData(const ShopProductData& productData,
                                             PurchaseAction actionPurchase, PurchaseCheck funcPurchaseCheck,
                                             int32_t iCategory) {
    _productData = productData;
    _actionPurchase = std::move(actionPurchase);
    _funcPurchaseCheck = std::move(funcPurchaseCheck);
    _iCategory = iCategory;
    if (auto* t = _txtProductName.get()) t->SetText(productData.GetLocalText_Name());

    // Rows are used again for other packages, so cells of the former one have to be hidden before
    // the rewards are drawn.
    for (auto& cell : _goReward) shop::SetActive(cell.get(), false);
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    for (const ShopProductRewardData* r : shop::ProductRewards(productData.Product_No)) {
        // Reward indices count from 1: index 1 fills the cell at 0.
        const int i = r->Index - 1;
        // A reward that names no cell of the row is not drawn.
        if (i < 0 || i >= static_cast<int>(_goReward.size())) continue;
        // The image and text lists may be shorter than _goReward; a missing element comes back
        // null and that part is simply not drawn.
        auto at = [i](auto& v) { return i < static_cast<int>(v.size()) ? v[i].get() : nullptr; };
        platform::Image* bg = at(_imgRewardIconBg);
        platform::Image* icon = at(_imgRewardIcon);
        platform::Text* qty = at(_txtRewardQty);
        const int32_t t = r->Reward_Type;
        // Splits the type into hundreds and rest: 305 gives group 3 and class 5, 9904 gives group
        // 99 and class 4. The split is used by the last branch below, after the single types have
        // been tried.
        const int32_t group = t / 100, cls = t % 100;
        auto setBg = [&](const std::string& name) {
            if (bg && atlas) bg->sprite = atlas->GetEtcSprite(name);
        };
        auto setIcon = [&](platform::SpritePtr s) {
            if (icon) icon->sprite = std::move(s);
        };
        auto setQty = [&](std::string s) {
            if (qty) qty->SetText(std::move(s));
        };
        const std::string wealth = FunctionManager::WealthChange(r->Reward_Qty);
        if (t == 11 || t == 12 || t == 21 || t == 22 || t == 31) {
            setBg("bg_slot_material");
            const char* name = t == 31 ? "icon_stamina" : (t <= 12 ? "icon_gold" : "icon_cash");
            if (atlas) setIcon(atlas->GetEtcSprite(name));
            setQty(wealth);
        } else if (t == 41) {
            // The last character of the item number picks the background, so a number ending in 3
            // takes bg_slot_class_3; an empty number takes 0. The quantity text shows the item's
            // level here, not an amount.
            setBg(fmt::format("bg_slot_class_{}", r->Reward_No.empty() ? '0' : r->Reward_No.back()));
            if (atlas) setIcon(atlas->GetEquipSprite(r->Reward_No));
            setQty(std::to_string(r->Lv));
        } else if (t == 42) {
            setBg("bg_slot_material");
            if (atlas) setIcon(atlas->GetMaterialSprite(r->Reward_No));
            setQty(std::to_string(r->Reward_Qty));
        } else if (t == 101) {
            setBg("bg_slot_material");
            if (atlas) setIcon(atlas->GetRandomSprite(t));
            setQty(std::to_string(r->Reward_Qty));
        } else if (((group >= 2 && group <= 6) || group == 99) && cls >= 1 && cls <= 6) {
            setBg(fmt::format("bg_slot_class_{}", cls));
            if (atlas) setIcon(atlas->GetRandomSprite(t));
            setQty(std::to_string(r->Reward_Qty));
        }
        shop::SetActive(_goReward[i].get(), true);
    }

    shop::SetActive(_goBtnBg.get(), true);
    // One button form per cost type: 0 gold, 1 cash, 2 ad and 4 bonus. The cost text appears for
    // gold and cash alone, and a type without a case shows no form.
    for (auto& form : _goBtn) shop::SetActive(form.get(), false);
    if (auto* t = _txtBtnCost.get()) t->gameObject()->SetActive(false);
    auto showForm = [this](std::size_t i) {
        if (i < _goBtn.size()) shop::SetActive(_goBtn[i].get(), true);
    };
    switch (productData.Cost_Type) {
        case shop::kCostGold:
        case shop::kCostCash:
            showForm(productData.Cost_Type == shop::kCostGold ? 0 : 1);
            if (auto* t = _txtBtnCost.get()) {
                t->gameObject()->SetActive(true);
                t->SetText(FunctionManager::WealthChange(productData.Cost_Qty));
            }
            break;
        case shop::kCostAd:
            showForm(2);
            break;
        case shop::kCostBonus:
            showForm(4);
            break;
        default:
            break;
    }
}

std::vector<RewardListData> MainScene_Popup_PopupShop_Slot::GetRewardDataList() const {
    return _productData ? shop::ProductRewardList(_productData->Product_No) : std::vector<RewardListData>{};
}

void MainScene_Popup_PopupShop_Slot::BtnPurchase() {
    GameDataManager* gdm = GameDataManager::_this.get();
    if (!gdm || !_productData) return;
    if (!gdm->IsAcquireReward(1, GetRewardDataList())) return;
    // The moment of the click is kept because the player may take a while to answer; the period
    // check compares it with the time of the answer.
    _clickTime = AccountClock::Now();
    const ShopProductData& p = *_productData;
    platform::Ref<MainScene_Popup_PopupShop_Slot> self(this);
    switch (p.Cost_Type) {
        case shop::kCostGold:
        case shop::kCostCash:
            // An early test, so that the player is not asked about something they cannot pay for.
            // Nothing is taken yet; IEPurchase pays later and can still be refused.
            if (!shop::CanPay(p.Cost_Type, p.Cost_Qty)) {
                ShopLobby::Get().Toast(shop::Text(shop::ShortageKey(p.Cost_Type)));
                return;
            }
            ShopLobby::Get().YesNo(
                shop::Text("local0067"), shop::Text("local0066"), shop::Text("local0075"),
                shop::Text("local0017"),
                [self] {
                    if (self) self->PopupYes();
                },
                nullptr);
            return;
        case shop::kCostAd:
            // The period is checked before the ad, because the finished ad goes straight to
            // AcquireReward. An ad begun before midnight is therefore still rewarded after it.
            if (!_funcPurchaseCheck || !_funcPurchaseCheck(this, _clickTime)) return;
            shop::Trace(world(), "package " + p.Product_No + ": the ad is shown");
            if (AdManager* ads = AdManager::_this.get())
                ads->ShowAd(
                    [self] {
                        if (self) self->AcquireReward();
                    },
                    nullptr, AdRewardType::PACKAGE_DAILY);
            return;
        case shop::kCostBonus:
            // A bonus package asks no question but passes the same period check as a confirmed
            // purchase.
            PopupYes();
            return;
        default:
            return;
    }
}

void MainScene_Popup_PopupShop_Slot::PopupYes() {
    // Without a check function nothing is bought.
    if (_funcPurchaseCheck && _funcPurchaseCheck(this, _clickTime)) AcquireReward();
}

void MainScene_Popup_PopupShop_Slot::AcquireReward() {
    if (_actionPurchase) _actionPurchase(this);
}

// ---- the popup

void MainScene_Popup_PopupShop::OnEnable() {
    // The popup starts on the limited tab each time it is enabled.
    BtnCategory(kLimit);
    if (auto* back = BackBtnManager::_this.get())
        back->SetAction(BackAction::Of(this, &MainScene_Popup_PopupShop::BtnExit));
}

void MainScene_Popup_PopupShop::OnDisable() {
    if (auto* back = BackBtnManager::_this.get())
        back->DeleteAction(BackAction::Of(this, &MainScene_Popup_PopupShop::BtnExit));
    pending_.clear();  // the purchase routines end with the popup
}

void MainScene_Popup_PopupShop::Update() {
    if (_bTime) SetTime();
}

void MainScene_Popup_PopupShop::SetData() {
    // The limited tab is checked last because it is the one shown on opening: each check sets the
    // shared empty sign and clock, and the last result has to belong to the visible tab.
    DailyCheck();
    FirstCheck();
    WeeklyCheck();
    LimitCheck();
    SetDate();
}

MainScene_Popup_PopupShop::SlotList& MainScene_Popup_PopupShop::ListOf(int32_t iTab) {
    switch (iTab) {
        case kLimit:
            return _listSlot_Limit;
        case kDaily:
            return _listSlot_Daily;
        case kWeekly:
            return _listSlot_Weekly;
        // An unknown tab falls to the first-purchase list here, whereas BoughtOf answers it with
        // null.
        default:
            return _listSlot_First;
    }
}

// The pointer leads to the live list in the purchase save, so what IEPurchase appends is what gets
// saved. Null means there is no save or no such tab.
std::vector<std::string>* MainScene_Popup_PopupShop::BoughtOf(int32_t iTab) {
    const GameDataManager* gdm = GameDataManager::_this.get();
    const auto p = gdm ? gdm->GetSaveGameData_Purchase() : nullptr;
    if (!p) return nullptr;
    switch (iTab) {
        case kLimit:
            return &p->_listPurchasePopupShopList_Limit;
        case kDaily:
            return &p->_listPurchasePopupShopList_Daily;
        case kWeekly:
            return &p->_listPurchasePopupShopList_Weekly;
        case kFirst:
            return &p->_listPurchasePopupShopList_First;
        default:
            return nullptr;
    }
}

void MainScene_Popup_PopupShop::SetNew(int32_t iTab, bool bOn) {
    if (iTab >= 0 && iTab < static_cast<int32_t>(_goNew.size())) shop::SetActive(_goNew[iTab].get(), bOn);
}

void MainScene_Popup_PopupShop::SetClock(const std::string& strText) {
    if (auto* t = _txtRemainTime.get()) t->SetText(strText);
}

void MainScene_Popup_PopupShop::BtnCategory(int32_t iNo) {
    if (iNo < 0 || iNo >= kTabs) return;
    _iCategoryShown = iNo;
    _bTime = true;
    platform::GameObject* clock = _txtRemainTime ? _txtRemainTime->gameObject() : nullptr;
    shop::SetActive(clock, false);
    if (auto* anim = _animBtn.get()) anim->SetInteger("iCategory", iNo);
    const auto etc = GameDataManager::_this ? GameDataManager::_this->GetSaveLocalData_Etc() : nullptr;
    auto title = [this](const char* key) {
        if (auto* t = _txtTitle.get()) t->SetText(shop::Text(key));
    };
    switch (iNo) {
        case kLimit:
            // _dateLimit is still the value from the previous check. LimitCheck below reads the
            // end time again and corrects the time flag if the sale has changed.
            if ((_dateLimit - AccountClock::Now()).TotalSeconds() <= 0) {
                _bTime = false;
                SetClock("");
            } else {
                SetTime();
            }
            title("local0055");
            // The mark is cleared before LimitCheck, which asks NewCheck_PopupShop and would
            // otherwise light it again. A sale that begins at this very moment still sets it anew.
            if (etc && etc->_bPopupShopNew_Limit) {
                etc->_bPopupShopNew_Limit = false;
                GameDataManager::_this->SaveData_Local(SaveDataType::LOCAL_ETC);
            }
            LimitCheck();
            break;
        case kDaily:
            SetTime();
            title("local0056");
            DailyCheck();
            break;
        case kWeekly:
            SetTime();
            title("local0057");
            if (etc && etc->_bPopupShopNew_Weekly) {
                etc->_bPopupShopNew_Weekly = false;
                GameDataManager::_this->SaveData_Local(SaveDataType::LOCAL_ETC);
            }
            WeeklyCheck();
            break;
        default:
            // The first-purchase tab has no end, so the clock is emptied and Update stops
            // refreshing it.
            _bTime = false;
            SetClock("");
            title("local0058");
            FirstCheck();
            break;
    }
    shop::SetActive(clock, true);
    for (int i = 0; i < static_cast<int>(_goCategory.size()); ++i)
        shop::SetActive(_goCategory[i].get(), i == iNo);
}

void MainScene_Popup_PopupShop::HideRows(int32_t iTab) {
    for (auto& row : ListOf(iTab))
        if (row) row->gameObject()->SetActive(false);
}

// Counts rows that are active, not rows that exist, because bought packages keep a hidden row.
// With none visible the empty sign appears and the clock is blanked.
void MainScene_Popup_PopupShop::MarkerRule(int32_t iTab) {
    bool any = false;
    for (auto& row : ListOf(iTab))
        if (row && row->gameObject()->activeSelf()) any = true;
    shop::SetActive(_goNoPakage.get(), !any);
    if (!any) SetClock("");
}

void MainScene_Popup_PopupShop::BuildTab(int32_t iTab,
                                         const std::vector<const PopupShopRewardData*>& packages,
                                         const std::vector<std::string>& bought) {
    SlotList& rows = ListOf(iTab);
    // References to destroyed rows are dropped first, so that the counts below compare live rows
    // with packages and the row pointers can be used without a test.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return !r; }), rows.end());
    platform::GameObject* parentObject =
        iTab < static_cast<int32_t>(_goSlotParent.size()) ? _goSlotParent[iTab].get() : nullptr;
    platform::Transform* parent = parentObject ? parentObject->transform() : nullptr;
    while (rows.size() < packages.size()) {
        platform::GameObject* go =
            world().HasTemplate(_scrSlot) ? world().Instantiate(_scrSlot, parent) : nullptr;
        auto* slot = go ? go->GetComponent<MainScene_Popup_PopupShop_Slot>() : nullptr;
        // Stops at the first failure, since the same template would fail again; the tab then shows
        // as many packages as there are rows.
        if (!slot) {
            platform::LogError("package shop: the row template \"{}\" makes no package row", _scrSlot);
            break;
        }
        rows.emplace_back(slot);
    }
    // Surplus rows go from the front: with 5 rows and 3 packages the first two are destroyed.
    // Which ones go makes no difference, as the remaining rows are filled anew below.
    while (rows.size() > packages.size()) {
        if (auto* old = rows.front().get()) world().Destroy(old->gameObject());
        rows.erase(rows.begin());
    }
    // Rows keep these callbacks beyond this call, so they hold a Ref to the popup; once it is
    // gone, a purchase does nothing and a check answers false.
    platform::Ref<MainScene_Popup_PopupShop> self(this);
    auto purchase = [self](MainScene_Popup_PopupShop_Slot* s) {
        if (self) self->Purchase(s);
    };
    auto check = [self](MainScene_Popup_PopupShop_Slot* s, const platform::DateTime& t) {
        return self && self->IsPurchase(s, t);
    };
    // There are never more rows than packages at this point, even after a failed template, so
    // packages[i] is in range. Row i stands for package i, and one that is bought or has no
    // product is hidden.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        MainScene_Popup_PopupShop_Slot* row = rows[i].get();
        const ShopProductData* product = shop::FindProduct(packages[i]->Product_No);
        if (!product || Contains(bought, packages[i]->Product_No)) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->SetData(*product, purchase, check, iTab);
        row->gameObject()->SetName("Package_" + product->Product_No);  // input scripts tap rows by product
        row->gameObject()->SetActive(true);
    }
    MarkerRule(iTab);
}

void MainScene_Popup_PopupShop::LimitCheck() {
    if (ReviewBuildApp()) return LimitCheck_AppReview();
    const ConfigData* row = Config(ConfigDataType::LIMIT_PACK);
    // Without a config row the tab is closed: clock, rows and mark go, and _bNoData is set.
    if (!row) {
        _bTime = false;
        _bNoData = true;
        SetClock("");
        HideRows(kLimit);
        SetNew(kLimit, false);
        shop::SetActive(_goNoPakage.get(), true);
        return;
    }
    _bNoData = false;
    // Has to come before the bought list is read, because it empties that list when a new sale
    // begins; in the other order the new sale's packages could be hidden as already bought.
    SetNew(kLimit, NewCheck_PopupShop(PopupShopIndex::LIMIT));
    const int64_t group = WholeNumber(row->_strValue1, -1);
    _dateLimit = row->EndTime();
    // The sale may be over while its config row is still there. The rows are hidden and the empty
    // sign appears, but _bNoData stays false.
    if ((_dateLimit - AccountClock::Now()).TotalSeconds() <= 0) {
        _bTime = false;
        SetClock("");
        HideRows(kLimit);
        MarkerRule(kLimit);
        return;
    }
    _bTime = true;
    const auto* bought = BoughtOf(kLimit);
    BuildTab(kLimit, RowsOfGroup(TableOf(kLimit), group), bought ? *bought : std::vector<std::string>{});
}

void MainScene_Popup_PopupShop::DailyCheck() {
    if (ReviewBuildApp()) return DailyCheck_AppReview();
    if (!Config(ConfigDataType::DAILY_PACK)) {
        _bNoData = true;
        HideRows(kDaily);
        SetNew(kDaily, false);
        shop::SetActive(_goNoPakage.get(), true);
        SetClock("");
        return;
    }
    _bNoData = false;
    // The order matters as in LimitCheck: on the first check of a day this clears yesterday's
    // purchases, and then today's group is built.
    SetNew(kDaily, NewCheck_PopupShop(PopupShopIndex::DAILY));
    const auto* bought = BoughtOf(kDaily);
    BuildTab(kDaily, RowsOfGroup(TableOf(kDaily), DailyGroup(AccountClock::Now())),
             bought ? *bought : std::vector<std::string>{});
}

void MainScene_Popup_PopupShop::WeeklyCheck() {
    if (ReviewBuildApp()) return WeeklyCheck_AppReview();
    if (!Config(ConfigDataType::WEEKLY_PACK)) {
        _bNoData = true;
        HideRows(kWeekly);
        SetNew(kWeekly, false);
        shop::SetActive(_goNoPakage.get(), true);
        SetClock("");
        return;
    }
    _bNoData = false;
    SetNew(kWeekly, NewCheck_PopupShop(PopupShopIndex::WEEKLY));
    // An empty weekly table has no rotation: the tab shows no package.
    const int32_t group = WeeklyGroup(AccountClock::Now());
    const auto* bought = BoughtOf(kWeekly);
    BuildTab(kWeekly,
             group > 0 ? RowsOfGroup(TableOf(kWeekly), group) : std::vector<const PopupShopRewardData*>{},
             bought ? *bought : std::vector<std::string>{});
}

void MainScene_Popup_PopupShop::FirstCheck() {
    SetNew(kFirst, NewCheck_PopupShop(PopupShopIndex::FIRST));
    std::vector<const PopupShopRewardData*> all;
    // The whole table is offered, without a group or config row to limit it; the bought list alone
    // hides packages.
    for (const PopupShopRewardData& r : TableOf(kFirst)) all.push_back(&r);
    const auto* bought = BoughtOf(kFirst);
    BuildTab(kFirst, all, bought ? *bought : std::vector<std::string>{});
}

// Every distinct product of the table once, in table order.
void MainScene_Popup_PopupShop::ReviewBuild(int32_t iTab, std::span<const PopupShopRewardData> table) {
    _bNoData = false;
    SetNew(iTab, NewCheck_PopupShop(static_cast<PopupShopIndex>(iTab)));
    std::vector<const PopupShopRewardData*> distinct;
    for (const PopupShopRewardData& r : table)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const auto* d) { return d->Product_No == r.Product_No; }))
            distinct.push_back(&r);
    const auto* bought = BoughtOf(iTab);
    BuildTab(iTab, distinct, bought ? *bought : std::vector<std::string>{});
    // Overrides the result of MarkerRule, so the empty sign stays off even when nothing is left to
    // buy.
    shop::SetActive(_goNoPakage.get(), false);
}

void MainScene_Popup_PopupShop::LimitCheck_AppReview() {
    ReviewBuild(kLimit, TableOf(kLimit));
    SetClock("");
}
void MainScene_Popup_PopupShop::DailyCheck_AppReview() {
    ReviewBuild(kDaily, TableOf(kDaily));
}
void MainScene_Popup_PopupShop::WeeklyCheck_AppReview() {
    ReviewBuild(kWeekly, TableOf(kWeekly));
}

// ---- clocks

void MainScene_Popup_PopupShop::SetDate() {
    const platform::DateTime now = AccountClock::Now();
    // Adding the day before cutting to midnight gives the coming midnight at any hour of today.
    _dateNextDay00 = Midnight(now.AddDays(1));
    // Monday is 1 and Sunday 7, so Wednesday adds 5 days, Sunday 1, and Monday a full 7, which
    // leads to the next Monday and not to today.
    _dateNextMonday00 = Midnight(now.AddDays(8 - FunctionManager::GetDayOfWeek(now)));
}

void MainScene_Popup_PopupShop::SetTime() {
    _bTime = true;
    const platform::DateTime now = AccountClock::Now();
    const std::string unit = shop::Text("local0061");
    switch (_iCategoryShown) {
        case kLimit: {
            if (_goNoPakage && _goNoPakage->activeSelf()) {
                SetClock("");
                return;
            }
            const platform::TimeSpan left = _dateLimit - now;
            // At zero the flag goes off after this last text is set, so Update does not go on into
            // negative times.
            if (left.TotalSeconds() <= 0) _bTime = false;
            SetClock(platform::FormatDaysHoursMinutesSeconds(left, unit));
            return;
        }
        case kDaily:
            SetClock(_bNoData ? "" : platform::FormatHoursMinutesSeconds(_dateNextDay00 - now));
            return;
        case kWeekly:
            SetClock(_bNoData ? "" : platform::FormatDaysHoursMinutesSeconds(_dateNextMonday00 - now, unit));
            return;
        default:
            return;
    }
}

// This and the two methods below run once the player has closed the message that a period is over:
// the tab is rebuilt for the new period, then the clock targets are moved.
void MainScene_Popup_PopupShop::PopupLimitCheck() {
    LimitCheck();
    SetDate();
}
void MainScene_Popup_PopupShop::PopupDailyCheck() {
    DailyCheck();
    SetDate();
}
void MainScene_Popup_PopupShop::PopupWeeklyCheck() {
    WeeklyCheck();
    SetDate();
}

// ---- buying

bool MainScene_Popup_PopupShop::IsPurchase(MainScene_Popup_PopupShop_Slot* slot,
                                           const platform::DateTime& clickTime) {
    // The tab is the one whose list holds the row. A row in no list keeps -1 and is refused, which
    // is so for one that IEPurchase has already taken out.
    int tab = -1;
    for (int t = 0; t < kTabs && tab < 0; ++t)
        for (const auto& row : ListOf(t))
            if (row.get() == slot) tab = t;
    const bool review = ReviewBuildApp();
    const platform::DateTime now = AccountClock::Now();
    platform::Ref<MainScene_Popup_PopupShop> self(this);
    // Tells the player that the period has ended and returns false, so it can close each chain of
    // conditions below. Short-circuiting means it runs only when the tests before it have failed.
    auto over = [&](void (MainScene_Popup_PopupShop::*again)()) {
        shop::Trace(world(), "package shop: the period is over");
        ShopLobby::Get().Ok("", shop::Text("local0059"), [self, again] {
            if (self) (self.get()->*again)();
        });
        return false;
    };
    switch (tab) {
        case kLimit:
            return review || (_dateLimit - now).TotalSeconds() > 0 ||
                   over(&MainScene_Popup_PopupShop::PopupLimitCheck);
        case kDaily:
            // Refused if midnight passed between click and answer: a click on Monday at 23:59
            // confirmed on Tuesday at 00:01 is over, as the row belongs to Monday's group. The
            // weekly case compares week counts likewise, while the limited one looks at the end
            // time alone.
            return review || !(Midnight(now) > Midnight(clickTime)) ||
                   over(&MainScene_Popup_PopupShop::PopupDailyCheck);
        case kWeekly:
            return review ||
                   FunctionManager::GetWeeks(ServerDefine::_gFirstDateTime, clickTime, true) >=
                       FunctionManager::GetWeeks(ServerDefine::_gFirstDateTime, now, true) ||
                   over(&MainScene_Popup_PopupShop::PopupWeeklyCheck);
        case kFirst:
            return true;
        default:
            return false;
    }
}

void MainScene_Popup_PopupShop::Purchase(MainScene_Popup_PopupShop_Slot* slot) {
    if (!slot || !slot->_productData) return;
    const int32_t tab = slot->_iCategory;
    const std::string& no = slot->_productData->Product_No;
    const auto* bought = BoughtOf(tab);
    // A row already bought in this period, or whose purchase is under way, is not bought again.
    if (!bought || Contains(*bought, no) || pending_.count({tab, no})) return;
    // The product enters the bought list only after the routine's wait; until then this entry
    // blocks a second purchase. It is set before the routine starts, because the routine removes
    // it when it ends.
    pending_.insert({tab, no});
    _slotSelected = slot;
    StartCoroutine(IEPurchase(platform::Ref<MainScene_Popup_PopupShop_Slot>(slot)));
}

platform::Routine MainScene_Popup_PopupShop::IEPurchase(platform::Ref<MainScene_Popup_PopupShop_Slot> slot) {
    // Tab and product are copied before the wait, so the pending entry can be removed even if the
    // row is gone by then.
    const int32_t tab = slot ? slot->_iCategory : -1;
    const std::string no = slot && slot->_productData ? slot->_productData->Product_No : std::string();
    // However the routine ends (finished, or stopped with the popup), the row is no longer pending.
    struct PendingEnd {
        platform::Ref<MainScene_Popup_PopupShop> shop;
        std::pair<int32_t, std::string> key;
        ~PendingEnd() {
            if (auto* s = shop.get()) s->pending_.erase(key);
        }
    } pendingEnd{platform::Ref<MainScene_Popup_PopupShop>(this), {tab, no}};

    // Managers, row and bought list are fetched after the wait and not carried across it, since
    // each of them may have changed or gone in the meantime.
    co_yield platform::WaitForSeconds{_wait};
    GameDataManager* gdm = GameDataManager::_this.get();
    MainScene_Popup_PopupShop_Slot* row = slot.get();
    std::vector<std::string>* bought = BoughtOf(tab);
    if (!gdm || !row || !row->_productData || !bought) co_return;
    const ShopProductData product = *row->_productData;
    if (Contains(*bought, no)) co_return;
    const bool priced = product.Cost_Type == shop::kCostGold || product.Cost_Type == shop::kCostCash;
    // The price is taken here. If that fails, the product has not yet been recorded as bought, so
    // the player can try again.
    if (priced && !shop::Pay(product.Cost_Type, product.Cost_Qty)) {
        ShopLobby::Get().Toast(shop::Text(shop::ShortageKey(product.Cost_Type)));
        co_return;
    }
    // Recorded before the reward call, so that the save made there already holds it. When the
    // pending entry ends with the routine, this list takes over blocking a repeat.
    bought->push_back(no);
    SlotList& rows = ListOf(tab);
    // Takes the row out of the list, not out of the world: its object is still needed for the
    // reward list below and is destroyed in SaveFinish.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [row](const auto& r) { return r.get() == row; }),
               rows.end());
    shop::Trace(world(), fmt::format("package {} bought (tab {}, cost type {})", no, tab, product.Cost_Type));
    // The callback carries its own row and cost type instead of reading _slotSelected, which a
    // click on another package may have changed before the save is finished.
    platform::Ref<MainScene_Popup_PopupShop> self(this);
    const int32_t cost = product.Cost_Type;
    gdm->AquireReward_SaveFinish(
        row->GetRewardDataList(),
        [self, slot, cost](bool ok) {
            if (self) self->SaveFinish(ok, slot, cost);
        },
        kPackageParts);
}

void MainScene_Popup_PopupShop::SaveFinishAction(bool bResult) {
    SaveFinish(bResult, _slotSelected,
               _slotSelected && _slotSelected->_productData ? _slotSelected->_productData->Cost_Type : 0);
}

void MainScene_Popup_PopupShop::SaveFinish(bool bResult, platform::Ref<MainScene_Popup_PopupShop_Slot> slot,
                                           int32_t iCostType) {
    if (!bResult) return;
    if (iCostType == shop::kCostAd) SetNew(kDaily, false);
    if (iCostType == shop::kCostGold || iCostType == shop::kCostCash) shop::RefreshTop(iCostType);
    if (auto* row = slot.get()) world().Destroy(row->gameObject());
    // The destroyed row has already left its list, so it is not counted, and buying the last
    // visible package brings up the empty sign.
    MarkerRule(_iCategoryShown);
}

void MainScene_Popup_PopupShop::BtnExit() {
    ShopLobby::Get().NewCheckIndividual(2);
    ShopLobby::Get().DisablePopup();
    gameObject()->SetActive(false);
}

void MainScene_PopupManager::PopupOpen_PopupShop() {
    MainScene_Popup_PopupShop* popup = _scrPopup_PopupShop.get();
    // Tested before EnablePopup, so a missing popup does not leave the lobby in its popup state
    // with nothing shown.
    if (!popup) return;
    EnablePopup();
    // Activation comes first because OnEnable selects the limited tab; SetData then builds the
    // tabs and sets the clock targets.
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

void MainScene_PopupManager::PopupClose_PopupShop() {
    DisablePopup();
    if (MainScene_Popup_PopupShop* popup = _scrPopup_PopupShop.get()) popup->gameObject()->SetActive(false);
}

}  // namespace qm
