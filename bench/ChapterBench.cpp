// A whole chapter played headless by the unattended player at fixed 1/60 s frames, from the
// title to the results popup: how many times faster than real time it runs (game seconds per
// wall second), the process's peak resident size, and the battle's pools after each room (they
// must stop growing once the first rooms have filled them).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "app/Player.hpp"
#include "battle/BulletManager.hpp"
#include "battle/Bullet_Player_Parent.hpp"
#include "battle/EffectManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/PoolManager.hpp"
#include "platform/core/World.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What the pools hold (in use or free) at the end of a room.
struct PoolSizes {
    int room = 0;
    std::size_t objects = 0;          // every object of the loaded scenes, inactive ones included
    std::size_t enemyProjectiles = 0;  // BulletManager
    std::size_t playerProjectiles = 0;
    std::size_t pooled = 0;  // PoolManager's template pools: effects, drops, warnings
    std::size_t texts = 0;   // floating texts
    std::size_t enemies = 0;
    std::size_t relics = 0;  // relic and skill objects
    // Elements per kind (template or object name) of the projectile, effect and enemy pools.
    std::map<std::string, std::size_t> kinds;
    // Elements added since the room before to kinds that room already had: 0 once the pools
    // of the kinds met so far are full (a kind met for the first time adds its own pool).
    std::size_t regrown = 0;
    std::string regrownKinds;
};

PoolSizes Measure(int room) {
    PoolSizes s;
    s.room = room;
    if (platform::World* w = platform::World::current()) w->ForEachObject([&](platform::GameObject*) { ++s.objects; });
    if (auto* b = qm::BulletManager::_this.get()) {
        s.enemyProjectiles = b->_listProjectile_Enemy.size();
        s.playerProjectiles = b->_listProjectile_Player.size();
        for (const auto& r : b->_listProjectile_Enemy)
            if (auto* p = r.get()) ++s.kinds["enemy projectile " + p->gameObject()->name()];
        for (const auto& r : b->_listProjectile_Player)
            if (auto* p = r.get()) ++s.kinds["player projectile " + p->gameObject()->name()];
    }
    if (auto* p = qm::PoolManager::_this.get())
        for (const auto& [name, pool] : p->m_Pools) {
            s.pooled += pool ? pool->AllCount() : 0;
            s.kinds["pool " + name] = pool ? pool->AllCount() : 0;
        }
    if (auto* t = qm::TextEffectManager::_this.get())
        s.texts = t->_listFloatingText.size() + t->_listFloatingTextDmg.size() + t->_listFloatingTextDebuff.size();
    if (auto* e = qm::EnemyManager::_this.get()) {
        s.enemies = e->_listWaitingEnemy.size() + e->_listInUseEnemy.size();
        for (const auto* list : {&e->_listWaitingEnemy, &e->_listInUseEnemy})
            for (const auto& r : *list)
                if (auto* enemy = r.get()) ++s.kinds["enemy " + enemy->gameObject()->name()];
    }
    if (auto* r = qm::RelicManager::_this.get()) s.relics = r->_listRelicPrefClone.size() + r->_listCircle.size();
    if (auto* k = qm::SkillManager::_this.get()) s.relics += k->_listSkillClone.size();
    return s;
}

// Reads the player's trace as it is written: a room's end line samples the pools, the results
// line ends the run (the World is asked to quit, so the frames after it are not counted).
class TraceWatch : public std::streambuf {
public:
    Clock::time_point start = Clock::now();
    Clock::time_point end{};
    Clock::time_point firstRoom{};  // when the scenes were built and room 1 began
    long firstRoomFrame = -1;
    long resultsFrame = -1;
    std::vector<PoolSizes> rooms;

private:
    std::string line_;
    int overflow(int ch) override {
        if (ch == traits_type::eof()) return 0;
        if (ch != '\n') {
            line_.push_back(static_cast<char>(ch));
            return ch;
        }
        Read(line_);
        line_.clear();
        return ch;
    }
    void Read(const std::string& line) {
        if (line.empty() || line[0] != '[') return;
        const long frame = std::strtol(line.c_str() + 1, nullptr, 10);
        if (firstRoomFrame < 0 && line.find("] battle: room 1 entered") != std::string::npos) {
            firstRoomFrame = frame;
            firstRoom = Clock::now();
        }
        if (auto at = line.find("] autoplay: room "); at != std::string::npos) {
            PoolSizes now = Measure(std::atoi(line.c_str() + at + 17));
            if (!rooms.empty())
                for (const auto& [kind, count] : rooms.back().kinds)
                    if (auto it = now.kinds.find(kind); it != now.kinds.end() && it->second > count) {
                        now.regrown += it->second - count;
                        now.regrownKinds += (now.regrownKinds.empty() ? "" : ", ") + kind + " +" +
                                            std::to_string(it->second - count);
                    }
            rooms.push_back(std::move(now));
        }
        if (resultsFrame < 0 && line.find("] results: ") != std::string::npos) {
            resultsFrame = frame;
            end = Clock::now();
            if (platform::World* w = platform::World::current()) w->Quit();
        }
    }
};

struct Run {
    bool ok = false;
    double seconds = 0;      // wall time from the start to the results
    double gameSeconds = 0;  // frames to the results at 1/60 s
    double roomSeconds = 0;  // wall time from room 1 to the results (the scene builds left out)
    double roomGameSeconds = 0;
    double firstRoomSeconds = 0;  // wall time from the start to room 1 (start-up and scene builds)
    std::vector<PoolSizes> rooms;
};

Run PlayChapter(int chapter, bool hell) {
    const fs::path persistent = fs::temp_directory_path() / ("qm_bench_chapter_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.mode = "GAME_SCENE";
    o.chapter = chapter;
    o.hell = hell;
    o.autoplay = true;
    o.frames = 200000;  // a bound only: the results end the run
    // Kept between runs, as a phone keeps its cache: the levels' navigation tiles are baked once.
    o.cacheFolder = (fs::temp_directory_path() / "qm_bench_chapter_cache").string();
    TraceWatch watch;
    std::ostream out(&watch);
    watch.start = Clock::now();
    app::RunPlayer(o, out);
    fs::remove_all(persistent);
    Run run;
    run.ok = watch.resultsFrame > 0 && watch.firstRoomFrame >= 0;
    run.seconds = std::chrono::duration<double>(watch.end - watch.start).count();
    run.gameSeconds = static_cast<double>(watch.resultsFrame) / 60.0;
    run.roomSeconds = std::chrono::duration<double>(watch.end - watch.firstRoom).count();
    run.roomGameSeconds = static_cast<double>(watch.resultsFrame - watch.firstRoomFrame) / 60.0;
    run.firstRoomSeconds = std::chrono::duration<double>(watch.firstRoom - watch.start).count();
    run.rooms = std::move(watch.rooms);
    return run;
}

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Real-time ratio of a chapter: "x_realtime" game seconds per wall second (target 1000), from
// the title on; "x_realtime_rooms" the same from room 1 on (without the start-up and the level
// and battle scene builds); "first_room_ms" the wall time to room 1's first frame.
void BM_Chapter(benchmark::State& state) {
    const int chapter = static_cast<int>(state.range(0));
    double game = 0, wall = 0, roomGame = 0, roomWall = 0, firstRoom = 1e30;
    for (auto _ : state) {
        const Run run = PlayChapter(chapter, false);
        if (!run.ok) return state.SkipWithError("the chapter did not reach its results");
        state.SetIterationTime(run.seconds);
        game += run.gameSeconds;
        wall += run.seconds;
        roomGame += run.roomGameSeconds;
        roomWall += run.roomSeconds;
        firstRoom = std::min(firstRoom, run.firstRoomSeconds);
    }
    // The least of the runs: the first may bake the level's navigation tiles.
    state.counters["first_room_ms"] = firstRoom * 1000;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    state.counters["x_realtime_rooms"] = roomWall > 0 ? roomGame / roomWall : 0;
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_Chapter)->Arg(1)->Arg(2)->Arg(5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The pools after each room of chapter 1, printed as a table; the counters say how much the
// objects and pools grew after room 3 (0 when the first rooms filled them for good).
void BM_ChapterPools(benchmark::State& state) {
    Run run;
    for (auto _ : state) run = PlayChapter(static_cast<int>(state.range(0)), false);
    if (!run.ok || run.rooms.size() < 4) return state.SkipWithError("the chapter did not reach its results");
    std::printf("%-5s %8s %10s %10s %7s %6s %8s %7s %7s %8s\n", "room", "objects", "enemy_prj", "player_prj",
                "pooled", "texts", "enemies", "relics", "kinds", "regrown");
    double regrownAfterRoom3 = 0;
    for (const PoolSizes& s : run.rooms) {
        std::printf("%-5d %8zu %10zu %10zu %7zu %6zu %8zu %7zu %7zu %8zu  %s\n", s.room, s.objects,
                    s.enemyProjectiles, s.playerProjectiles, s.pooled, s.texts, s.enemies, s.relics, s.kinds.size(),
                    s.regrown, s.regrownKinds.c_str());
        if (s.room > 3) regrownAfterRoom3 += static_cast<double>(s.regrown);
    }
    const PoolSizes& third = run.rooms[2];
    const PoolSizes& last = run.rooms.back();
    auto growth = [](std::size_t after, std::size_t before) {
        return static_cast<double>(after) - static_cast<double>(before);
    };
    state.counters["objects_room3"] = static_cast<double>(third.objects);
    state.counters["objects_grown_after_room3"] = growth(last.objects, third.objects);
    state.counters["enemy_prj_grown_after_room3"] = growth(last.enemyProjectiles, third.enemyProjectiles);
    state.counters["pooled_grown_after_room3"] = growth(last.pooled, third.pooled);
    state.counters["regrown_after_room3"] = regrownAfterRoom3;
    state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_ChapterPools)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
