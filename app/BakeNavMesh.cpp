// Bakes the navigation tiles of every shipped level at build time, so that a first launch reads
// them instead of rasterizing each level (the player looks in the packaged folder after its own
// cache). The files are keyed by a hash of each level's geometry and build settings: a level
// changed since the bake simply misses and is built as before.
// Usage: qm_bake_navmesh CONTENT_DIR OUTPUT_DIR (tiles go to OUTPUT_DIR/navmesh, then the stamp
// OUTPUT_DIR/navmesh.stamp is written).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentRegistry.hpp"
#include "content/battle/LevelScenes.hpp"
#include "platform/core/ContentFaults.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_bake_navmesh CONTENT_DIR OUTPUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[2];
    const fs::path work = out / "navmesh.new";
    std::error_code ec;
    fs::remove_all(work, ec);
    for (const std::string& level : content::battle::LevelSceneNames()) {
        platform::WorldOptions options;
        options.app.dataPath = argv[1];
        options.app.temporaryCachePath = work.string();  // the build writes its tiles here
        platform::World world(std::move(options));
        content::RegisterAll(world);
        world.scenes().LoadSceneImmediate(level);
        const auto& faults = world.Get<platform::ContentFaults>().faults();
        if (!faults.empty()) {
            std::fprintf(stderr, "qm_bake_navmesh: %s: %s\n", level.c_str(), faults.front().c_str());
            return 1;
        }
    }
    // Swapped in whole, so the packaged folder never holds half a bake.
    const fs::path tiles = out / "navmesh";
    fs::remove_all(tiles, ec);
    fs::rename(work / "navmesh", tiles, ec);
    if (ec) {
        std::fprintf(stderr, "qm_bake_navmesh: %s: %s\n", tiles.string().c_str(), ec.message().c_str());
        return 1;
    }
    fs::remove_all(work, ec);
    std::ofstream(out / "navmesh.stamp") << "baked\n";
    return 0;
}
