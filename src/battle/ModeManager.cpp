/*
 * Spawns a room's enemies through coroutines chosen by the stage type. Init comes before
 * StartStage, because the boss routine reads the chapter and the player. Each wave starts the next
 * one as a new coroutine, and the first wave number without a row ends the chain: it waits until
 * no enemy remains and reports the room cleared. The instant and boss routines only spawn and do
 * not report a clear themselves. The managers are looked up again after waits, since they may be
 * gone by then.
 */
#include "battle/ModeManager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "battle/CameraMovement.hpp"
#include "battle/Player.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Log.hpp"

namespace qm {

namespace {

// Without an EnemyManager this is 0, so the loops waiting for an empty room end instead of
// hanging.
int32_t Remaining() {
    return EnemyManager::_this ? EnemyManager::_this->GetCurrentRemainEnemyCount() : 0;
}

}  // namespace

ModeManager::ModeManager() {
    // IEWave invokes the method by this string, so the two spellings must match.
    RegisterMethod("CreateSlime", &ModeManager::CreateSlime);
}

void ModeManager::Init(int32_t iChapterNo, Player* player) {
    _iChapterNo = iChapterNo;
    _player = player;
}

void ModeManager::CreateSlime() {
    // The call may come from a delayed Invoke, at a time when the manager no longer exists.
    if (EnemyManager::_this) EnemyManager::_this->CreateSlime();
}

void ModeManager::StartStage(int32_t iStageNo, int32_t iEnemySet, int32_t iStageType) {
    // A wave chain from the previous room would otherwise keep running beside the new one.
    StopAllCoroutines();
    _eStageType = iStageType;
    _iStageNo = iStageNo;
    switch (static_cast<StageType>(iStageType)) {
        case StageType::BOSS:
            StartCoroutine(IEBoss(iEnemySet, iStageNo));
            break;
        case StageType::WAVE:
            if (GameDataDefine::_eMode == Mode::TUTORIAL_BATTLE)
                StartCoroutine(IEWaveTutorial(iEnemySet, 1));
            else
                StartCoroutine(IEWave(iEnemySet, 1));
            break;
        case StageType::INSTANT:
            StartCoroutine(IEInstant(iEnemySet));
            break;
        default:
            break;
    }
}

platform::Routine ModeManager::IEInstant(int32_t iEnemySet) {
    const StageInstantData* row =
        StageDataManager::_this ? StageDataManager::_this->GetStageInstantData(iEnemySet) : nullptr;
    auto* enemies = EnemyManager::_this.get();
    if (!row || !enemies) {
        platform::LogError("ModeManager: no instant row for enemy set {}; room {} cannot clear", iEnemySet,
                           _iStageNo);
        co_return;
    }
    // Set outright here, while the wave routines add to it wave by wave.
    enemies->_iEnemyCount_TotalCreate = row->Enemy_Total;
    if (UIManager::_this) UIManager::_this->SetMonsterCount(row->Enemy_Total);
    battle::Trace(world(), fmt::format("spawn: instant room {}: {} alive at a time, {} in all", _iStageNo,
                                       row->Gen_Limit, row->Enemy_Total));
    // One enemy per frame spreads the cost of creation. With a Gen_Limit of 5 and an Enemy_Total
    // of 20, the loop ends after 5; the other 15 are not made here.
    while (EnemyManager::_this && EnemyManager::_this->GetCreatedEnemyCount() < row->Gen_Limit) {
        EnemyManager::_this->CreateSlime();
        co_yield nullptr;
    }
}

platform::Routine ModeManager::IEWave(int32_t iEnemySet, int32_t iWaveNo) {
    _iWaveNo = iWaveNo;
    auto* stages = StageDataManager::_this.get();
    const StageWaveData* row = stages ? stages->GetStageWaveData(iEnemySet, iWaveNo) : nullptr;
    const auto waves = stages ? stages->GetStageWaveDataList(iEnemySet) : std::vector<const StageWaveData*>{};
    if (row && EnemyManager::_this) {
        float t = row->Wave_Time;
        // With three waves, wave 3 skips the countdown and starts number 4 at once. That number
        // has no row, so its routine goes to the final wait below.
        if (iWaveNo == static_cast<int32_t>(waves.size())) t = 0;  // the last wave has no timer
        // Added rather than set, because a wave whose timer ran out leaves living enemies behind
        // when the next one starts.
        EnemyManager::_this->_iEnemyCount_TotalCreate += row->Gen_Enemy;
        if (UIManager::_this) UIManager::_this->SetWaveNo(iWaveNo, static_cast<int32_t>(waves.size()));
        battle::Trace(world(), fmt::format("spawn: wave room {}: wave {}/{} of {} enemies{}", _iStageNo,
                                           iWaveNo, waves.size(), row->Gen_Enemy,
                                           t > 0 ? fmt::format(", next in {} s", t) : std::string()));
        co_yield _waitWave;
        // Each enemy gets its own delay of 0.1 to 0.8 s, so the wave does not appear in a single
        // frame.
        for (int32_t i = 0; i < row->Gen_Enemy; ++i)
            Invoke("CreateSlime", world().random().Range(0.1f, 0.8f));
        // Ends when the time is up or nothing remains, whichever is first: if a 20 s wave is
        // beaten after 12 s, the next one does not wait for the other 8.
        while (t > 0 && Remaining() >= 1) {
            t = std::max(t - world().time().deltaTime, 0.0f);
            if (UIManager::_this) UIManager::_this->SetWaveTime(t);
            co_yield nullptr;
        }
        StartCoroutine(IEWave(iEnemySet, iWaveNo + 1));
        if (AudioManager::_this) AudioManager::_this->PlaySFX("fx_enemy_gen_wave");
        co_return;
    }
    // Reached past the last wave: the timer is zeroed and the room counts as cleared once nothing
    // remains.
    if (UIManager::_this) UIManager::_this->SetWaveTime(0);
    while (Remaining() >= 1) co_yield nullptr;
    battle::Trace(world(), fmt::format("spawn: wave room {}: every wave done, nothing left", _iStageNo));
    if (StageManager::_this) StageManager::_this->StageClearAction();
}

// Unlike IEWave this has no countdown: a wave must be beaten before the next one starts, and its
// enemies are all made in one frame after the wait.
platform::Routine ModeManager::IEWaveTutorial(int32_t iEnemySet, int32_t iWaveNo) {
    _iWaveNo = iWaveNo;
    auto* stages = StageDataManager::_this.get();
    const StageWaveData* row = stages ? stages->GetStageWaveData(iEnemySet, iWaveNo) : nullptr;
    const auto waves = stages ? stages->GetStageWaveDataList(iEnemySet) : std::vector<const StageWaveData*>{};
    if (UIManager::_this) UIManager::_this->SetWaveTime(0);
    if (row && EnemyManager::_this) {
        EnemyManager::_this->_iEnemyCount_TotalCreate += row->Gen_Enemy;
        if (UIManager::_this) UIManager::_this->SetWaveNo(iWaveNo, static_cast<int32_t>(waves.size()));
        battle::Trace(world(), fmt::format("spawn: tutorial wave {}/{} of {} enemies", iWaveNo, waves.size(),
                                           row->Gen_Enemy));
        co_yield _waitWave;
        for (int32_t i = 0; i < row->Gen_Enemy && EnemyManager::_this; ++i)
            EnemyManager::_this->CreateSlime();
        while (Remaining() >= 1) co_yield nullptr;
        // Waves 1 to 3 run here. After wave 3 the test is 4 <= 3, so wave 4 and later go to IEWave
        // with its timer.
        if (iWaveNo + 1 <= 3)
            StartCoroutine(IEWaveTutorial(iEnemySet, iWaveNo + 1));
        else
            StartCoroutine(IEWave(iEnemySet, iWaveNo + 1));
        if (AudioManager::_this) AudioManager::_this->PlaySFX("fx_enemy_gen_wave");
        co_return;
    }
    while (Remaining() >= 1) co_yield nullptr;
    // Reached when the set runs out of rows within the tutorial waves, for example at wave 3 of a
    // set with two.
    if (StageManager::_this) StageManager::_this->StageClearAction();
}

platform::Routine ModeManager::IEBoss(int32_t iEnemySet, int32_t iStageNo) {
    auto* stages = StageDataManager::_this.get();
    const StageBossData* row = stages ? stages->GetStageBossInstantData(iEnemySet) : nullptr;
    if (!row || !EnemyManager::_this) {
        platform::LogError("ModeManager: no boss row for enemy set {}; room {} cannot clear", iEnemySet,
                           iStageNo);
        co_return;
    }
    // Only the rows with Locator 1 count as bosses. The count goes to the EnemyManager before the
    // first CreateSlime, which takes no arguments that could name a boss.
    int32_t bosses = 0;
    for (const auto* major :
         stages->GetStageEnemyMajorList(_iChapterNo, iStageNo, GameDataDefine::GetModeNo()))
        if (major->Locator == 1) ++bosses;
    EnemyManager::_this->SetBossStage(bosses, row->Respawn_Delay);
    battle::Trace(world(),
                  fmt::format("spawn: boss room {}: {} boss(es), {} at the start, minions back after {} s",
                              iStageNo, bosses, row->Gen_Limit, row->Respawn_Delay));
    std::vector<Enemy*> list;
    // References rather than plain pointers, because the waits below span many frames and a boss
    // may be gone before the health bars are set up.
    std::vector<platform::Ref<Enemy>> held;
    for (int32_t i = 0; i < bosses; ++i) {
        if (!EnemyManager::_this) co_return;
        Enemy* boss = EnemyManager::_this->CreateSlime();
        held.emplace_back(boss);
        // The camera stays on each new boss for one _waitBoss1 before the next one is made, and
        // returns to the player after the last.
        if (boss && CameraMovement::_this) CameraMovement::_this->_transTarget = boss->gameObject();
        battle::Trace(world(), fmt::format("camera: on boss {}", i + 1));
        co_yield _waitBoss1;
    }
    if (CameraMovement::_this && _player) CameraMovement::_this->_transTarget = _player->gameObject();
    battle::Trace(world(), "camera: back on the player");
    co_yield _waitBoss2;
    // The bosses count towards the limit: a Gen_Limit of 6 with 2 bosses leaves 4 minions. With as
    // many bosses as the limit or more, none are added.
    for (int32_t i = 0; i < row->Gen_Limit - bosses && EnemyManager::_this; ++i)
        EnemyManager::_this->CreateSlime();
    if (StageManager::_this) StageManager::_this->StartStageBoss2();
    // Only bosses that still exist get a health bar, and the list is built after the last wait, so
    // its plain pointers are not kept across a yield here.
    for (auto& b : held)
        if (b) list.push_back(b.get());
    if (UIManager::_this) UIManager::_this->EnableBossHpBar(list);
}

}  // namespace qm
