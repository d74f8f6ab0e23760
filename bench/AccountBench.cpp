// The ten save parts of a large account: 1,000 items, every character, full achievement and
// season lists. Serialising is what every upload does (mirror refresh included); parsing is what
// every sign-in does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ServerTextEncoding.hpp"
#include "online/AppPlayManager.hpp"
#include "platform/io/HttpClient.hpp"
#include "progress/InGameData.hpp"
#include "progress/SaveMirror.hpp"
#include "progress/SaveRecordJson.hpp"

namespace {

using namespace qm;

// Built from fixed values and loop counters, without randomness or the current time, so each
// benchmark works on the same data in every run. The records are filled by position, so their
// values must follow the field order of the save types.
struct LargeAccount {
    SaveGameData_Normal normal{88'888'888, 120'000, 654'321, 9'800};
    SaveGameData_Energy energy{42, "2024-03-10 08:15:30", 3};
    SaveGameData_Inven inven;
    SaveGameData_Character character;
    SaveGameData_Progress progress;
    SaveGameData_Achievement achievement;
    SaveGameData_UserLevel userLevel;
    SaveGameData_TimeReward timeReward;
    SaveGameData_QuestSeason season;
    SaveGameData_Purchase purchase;
    // The in-game side of the inventory. The write and upload benchmarks copy it back into `inven`
    // on each pass.
    InGameData_Inven invenMirror;

    LargeAccount() {
        // 500 item numbers, each used twice: item 7 is {"41010108", 107, 2, 8, 3, false, 0}, and
        // item 500 starts again at "41010101" with other levels of the cycles. The first six items
        // carry true, and item 3 alone ends in -1.
        for (int i = 0; i < 1000; ++i)
            inven._listSaveData_Equip.push_back({std::to_string(41010101 + i % 500), 100 + i % 50, i % 6 + 1, i % 60 + 1,
                                                 i % 5 + 1, i < 6, i == 3 ? -1 : 0});
        for (const char* no : {"42001", "42002", "42003", "42004", "42005", "43001", "43002", "43003", "43004"})
            inven._listSaveData_Mat.push_back({no, 9000, false});
        // Numbers 10001 to 10012, with only the first flagged true.
        for (int c = 0; c < 12; ++c) character._listChar.push_back({std::to_string(10001 + c), c == 0, 30});
        progress._strLastLoginTime = "2024-03-10 08:15:30";
        progress._strReviewLastRequestTime = "2024-03-13 08:15:30";
        progress._listTutorial.assign(25, 1);
        for (int m = 0; m < 120; ++m) progress._listSlimeLogBook.push_back({m + 1, m % 2 ? 1 : 3});
        // One entry per chapter in each list, the times running from 400 to 690.
        for (int ch = 0; ch < 30; ++ch) {
            achievement._listChapterClear_Time_S_Achieve.push_back(400 + ch * 10);
            achievement._listChapterClear_Stage_Achieve.push_back(30);
            achievement._listChapterClear_Stage_Achieve_Hell.push_back(30);
        }
        // Both lists cover the same numbers, 1000 to 1299.
        for (int a = 0; a < 300; ++a) {
            achievement._listAcquiredRewardNo_Achieve.push_back(1000 + a);
            achievement._listAchevementState.push_back({1000 + a, 3});
        }
        // 5,000,000,000 does not fit in 32 bits, so the wide number path is exercised too.
        userLevel = {60, 5'000'000'000LL, std::vector<int32_t>(16, 10)};
        timeReward = {900, 45'000, 30, "2024-03-10 06:00:00", {{"42002", 6, true}, {"43002", 1, true}}};
        season._iSeason = 7;
        for (int t = 1; t <= 50; ++t) {
            season._listAcquireRewardTier_Free_Season.push_back(t);
            season._listAcquireRewardTier_Battle_Season.push_back(t);
        }
        purchase._strPurchaseEquipNormalAdTime = purchase._strPurchaseEquipSpecialAdTime = "2024-03-10 07:02:11";
        // The first two lists share the numbers 70101 to 70140; the weekly one runs from 80201 to
        // 80240.
        for (int p = 0; p < 40; ++p) {
            purchase._listShopProductTimeLimitData.push_back({std::to_string(70101 + p), "2024-03-01 00:00:00"});
            purchase._listPurchaseOneChancePackage.push_back(std::to_string(70101 + p));
            purchase._listPurchasePopupShopList_Weekly.push_back(std::to_string(80201 + p));
        }
        purchase._strProductPurchase_Limit = "12";
        // The target comes first, the source second. This has to follow the filling of `inven`:
        // the benchmarks copy the mirror back, so a mirror taken earlier would overwrite the large
        // inventory with a smaller one.
        ChangeSaveData(invenMirror, inven);
    }

    // The order is a contract: BM_ParseTenParts picks each type by its index here, and
    // BM_UploadPath sends the index as the part's number. A part moved here must move there as
    // well.
    std::vector<std::string> Write() const {
        return {platform::ToJsonText(normal),      platform::ToJsonText(energy),   platform::ToJsonText(inven),
                platform::ToJsonText(character),   platform::ToJsonText(progress), platform::ToJsonText(achievement),
                platform::ToJsonText(userLevel),   platform::ToJsonText(timeReward), platform::ToJsonText(season),
                platform::ToJsonText(purchase)};
    }
};

// The account is built once, before the timed loop; the mirror refresh, the writing and the
// summing of sizes are timed.
void BM_SerialiseTenParts(benchmark::State& state) {
    LargeAccount account;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ChangeSaveData(account.inven, account.invenMirror);  // the upload refreshes INVEN from its mirror
        auto texts = account.Write();
        // Reset on each pass, so that after the loop it holds the size of one account, which is
        // then multiplied by the iterations for the throughput.
        bytes = 0;
        for (const auto& t : texts) bytes += t.size();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SerialiseTenParts)->Unit(benchmark::kMicrosecond);

void BM_ParseTenParts(benchmark::State& state) {
    // The texts are made once outside the loop, so no serialising is timed here.
    const auto texts = LargeAccount().Write();
    std::size_t bytes = 0;
    for (const auto& t : texts) bytes += t.size();
    for (auto _ : state) {
        // New records on each pass, so parsing starts from empty lists and has to allocate as a
        // sign-in does; creating and destroying them counts in the time.
        SaveGameData_Normal normal;
        SaveGameData_Energy energy;
        SaveGameData_Inven inven;
        SaveGameData_Character character;
        SaveGameData_Progress progress;
        SaveGameData_Achievement achievement;
        SaveGameData_UserLevel userLevel;
        SaveGameData_TimeReward timeReward;
        SaveGameData_QuestSeason season;
        SaveGameData_Purchase purchase;
        // The && chain stops at the first part that fails, and the failure is reported as an error
        // on the benchmark.
        bool ok = platform::FromJsonText(texts[0], normal) && platform::FromJsonText(texts[1], energy) &&
                  platform::FromJsonText(texts[2], inven) && platform::FromJsonText(texts[3], character) &&
                  platform::FromJsonText(texts[4], progress) && platform::FromJsonText(texts[5], achievement) &&
                  platform::FromJsonText(texts[6], userLevel) && platform::FromJsonText(texts[7], timeReward) &&
                  platform::FromJsonText(texts[8], season) && platform::FromJsonText(texts[9], purchase);
        if (!ok) state.SkipWithError("a part did not parse");
        InGameData_Inven mirror;
        ChangeSaveData(mirror, inven);  // sign-in builds the mirror from the part
        benchmark::DoNotOptimize(mirror);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseTenParts)->Unit(benchmark::kMicrosecond);

// The whole upload of a large account: the ten parts refreshed from their mirrors and written,
// the request record around them, its base64 over the shared code table and the form body.
void BM_UploadPath(benchmark::State& state) {
    LargeAccount account;
    // The code table comes from the content folder of the source tree. Without the settings or the
    // codec the benchmark ends here with an error, before any pass is timed.
    auto settings = ServerSettings::Load(ServerSettings::DefaultPath(std::filesystem::path(QM_SOURCE_DIR) / "content"));
    if (!settings) return state.SkipWithError("no server settings");
    auto codec = Base64Codec::Create(settings->base64CodeTable);
    if (!codec) return state.SkipWithError("no code table");
    std::size_t bytes = 0;
    for (auto _ : state) {
        ChangeSaveData(account.inven, account.invenMirror);
        auto texts = account.Write();
        SetGameDataInfo info{"1048576", "K7PX2M9Q", "6c1f0e0a-3f1b-4d55-9a56-0b7c2e1d9f42", {}};
        info.game_data.reserve(texts.size());
        // The texts are moved, not copied, which leaves `texts` spent; that is fine because Write
        // makes new ones on the next pass.
        for (std::size_t t = 0; t < texts.size(); ++t) info.game_data.push_back({std::to_string(t), std::move(texts[t])});
        std::string encoded = codec->Encode(SetGameDataRequestText(info));
        platform::HttpForm form;
        form.Add("data", std::move(encoded));
        // The size is that of the base64 text before form encoding. `encoded` has been moved away
        // by now, so the length is read back from the form's first field, which is why "data" must
        // be added before "size".
        form.Add("size", std::to_string(form.fields()[0].second.size()));
        std::string body = form.Encode();
        bytes = body.size();
        benchmark::DoNotOptimize(body);
    }
    // Here the bytes are those of the encoded form body, not of the JSON, so the throughput does
    // not compare directly with the two benchmarks above.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_UploadPath)->Unit(benchmark::kMicrosecond);

}  // namespace
