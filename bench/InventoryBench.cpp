// The equipment tab of a 1,000-item account: a full grid build (41 slots, then 40 per step after
// each 0.1 s pause) from nothing and with every slot already made, and a steady frame of the
// open tab once the grid is built. Time and heap allocations of each.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "battle/EquipmentManager.hpp"
#include "equipment_shop/Inventory_Slot.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "progress/GameDataManager.hpp"
#include "support/AllocationCount.hpp"

namespace {

using namespace qm;

// Builds the smallest set of rows the tab needs: one character, 50 groups of 6 classes, which
// makes 300 equipment rows, and an upgrade cost for levels 1 to 60.
std::shared_ptr<JsonData_Total> Tables() {
    auto t = std::make_shared<JsonData_Total>();
    CharacterData c;
    c.No = "10001";
    c.Is_Open = 1;
    c.HP = 100;
    c.At = 20;
    t->listCharacterData = {c};
    for (int group = 101; group <= 150; ++group)
        for (int cls = 1; cls <= 6; ++cls) {
            EquipmentData e;
            // The second digit repeats the part, so group 101 class 1 gives part 2 and the number
            // 421010101. Group and class both go into the number, which keeps the 300 numbers
            // distinct.
            e.No = fmt::format("4{}{}01{:02}", (group % 5) + 1, group, cls);
            e.Equip_Part = group % 5 + 1;
            e.Group = group;
            e.Class = cls;
            e.Max_Lv = 60;
            e.HP = 10;
            e.At = 5;
            e.Material = "42001";
            t->listEquipmentData.push_back(e);
        }
    // Covers the same range as Max_Lv above and the item levels given in Tab, so an item of any
    // level finds its cost row.
    for (int lv = 1; lv <= 60; ++lv) t->listEquipmentUpgradeCost.push_back({lv, lv, 100 * lv});
    return t;
}

// One account with its inventory tab, wired by hand in a world of its own. The raw pointers are
// components made in that world and must not be used after it is gone.
struct Tab {
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>();
    GameDataManager* account = nullptr;
    MainScene_Inventory* inv = nullptr;
    std::shared_ptr<JsonData_Total> tables = Tables();

    // The managers are initialised from the shared tables before items are created and before the
    // tab's Init. The slot template and the tab's object references are also in place by then.
    Tab() {
        auto& w = *world;
        auto* go = w.CreateObject("Account");
        account = go->AddComponent<GameDataManager>();
        account->Init(tables);
        go->AddComponent<EquipmentManager>()->Init(tables);
        go->AddComponent<PlayerDataManager>()->Init(tables);
        auto ch = InGameData_Character_Info::Create("10001");
        ch->_bUse = true;
        account->GetSaveData_Server_Inven_Char().push_back(ch);
        account->GetInGameData_Normal()._iGold = 50'000;
        for (int i = 0; i < 1000; ++i) {
            // The 1,000 items wrap round the 300 rows, so rows 0 to 99 are used four times and the
            // others three. As 300 is a multiple of 60, copies of a row also share a level: items
            // 0, 300, 600 and 900 are all row 0 at level 1.
            const auto& row = tables->listEquipmentData[static_cast<size_t>(i) % tables->listEquipmentData.size()];
            auto e = InGameData_Equip_Info::Create(row.No, *tables);
            e->_iLv = 1 + i % 60;
            account->GetGameData_Inven_Equip().push_back(e);
        }
        // Stands in for the slot prefab. The name must match _prefInvenSlot below, and the slot's
        // references are filled here because no scene data does it.
        w.RegisterTemplate("Cell", [](platform::World& wo, platform::Transform* parent) {
            auto* cell = wo.CreateObject("Cell", parent);
            auto* slot = cell->AddComponent<Inventory_Slot>();
            for (auto* ref : {&slot->_goNew, &slot->_goExclamationMark, &slot->_goCheckMark, &slot->_goPossibleLvUp})
                *ref = wo.CreateObject("Mark", cell->transform());
            slot->_imgBg = cell->AddComponent<platform::Image>();
            slot->_imgIcon = wo.CreateObject("Icon", cell->transform())->AddComponent<platform::Image>();
            slot->_txtMatCount = wo.CreateObject("Lv", cell->transform())->AddComponent<platform::Text>();
            return cell;
        });
        auto* root = w.CreateObject("Inventory");
        inv = root->AddComponent<MainScene_Inventory>();
        inv->_goInventory = w.CreateObject("Tab", root->transform());
        inv->_rectContent = w.CreateObject("Content", inv->_goInventory->transform());
        inv->_scroll = w.CreateObject("Scroll", root->transform())->AddComponent<platform::Scrollbar>();
        for (auto& t : inv->_txtStats) t = w.CreateObject("Stat", root->transform())->AddComponent<platform::Text>();
        inv->_prefInvenSlot = "Cell";
        inv->Init();
        inv->_goInventory->SetActive(true);
    }
    // Starts a grid build and returns once _bCreateLine is false. A step as long as the pause
    // keeps idle frames out of the measure: after the first 41 of 1,000 slots, 959 remain, which
    // takes 24 more batches.
    void Build() {
        inv->CreateLine();
        while (inv->_bCreateLine) world->Step(0.1f);
    }
};

// A new Tab per iteration guarantees that no slot exists yet; making and destroying it happens
// with the timer paused.
void BM_InventoryGridBuild_FirstTime(benchmark::State& state) {
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tab = std::make_unique<Tab>();
        state.ResumeTiming();
        // Pausing the timer does not pause the allocation count, so it is read right around Build
        // to leave out the Tab's own set-up.
        const auto before = qm::test::Allocations();
        tab->Build();
        allocs += qm::test::Allocations() - before;
        state.PauseTiming();
        tab.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_build"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InventoryGridBuild_FirstTime)->Unit(benchmark::kMillisecond);

void BM_InventoryGridBuild_SlotsReused(benchmark::State& state) {
    Tab tab;
    // This untimed build makes the slots, so the timed ones find them ready.
    tab.Build();
    const auto before = qm::test::Allocations();
    for (auto _ : state) tab.Build();
    state.counters["allocs_per_build"] =
        static_cast<double>(qm::test::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InventoryGridBuild_SlotsReused)->Unit(benchmark::kMillisecond);

void BM_InventoryOpenSteadyFrame(benchmark::State& state) {
    Tab tab;
    // Goes through OpenInventory rather than Build, so the frames measured are those of a tab
    // opened the regular way.
    tab.inv->OpenInventory();
    while (tab.inv->_bCreateLine) tab.world->Step(0.1f);
    // One second of frames lets work left over from opening settle before the count starts.
    for (int i = 0; i < 60; ++i) tab.world->Step(1.0f / 60);
    const auto before = qm::test::Allocations();
    for (auto _ : state) tab.world->Step(1.0f / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(qm::test::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InventoryOpenSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
