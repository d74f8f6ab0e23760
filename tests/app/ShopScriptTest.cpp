// The README's shop script plays on the account the road leaves: a second launch on the same
// persistent folder reaches the shop from the lobby's tab and buys through every shop screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ShopScript, PlaysOnTheAccountTheRoadLeaves) {
    const fs::path persistent = fs::temp_directory_path() / ("qm_shop_script_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.frames = app::kRoadFrameCap;
    o.autoplay = true;
    std::ostringstream road;
    ASSERT_EQ(app::RunPlayer(o, road).exitCode, 0) << road.str();

    o.autoplay = false;
    o.frames = 1800;
    o.inputScript = (fs::path(QM_SOURCE_DIR) / "app" / "input" / "shop.txt").string();
    std::ostringstream out;
    const auto r = app::RunPlayer(o, out);
    const std::string trace = out.str();
    fs::remove_all(persistent);
    ASSERT_EQ(r.exitCode, 0) << trace;
    std::size_t at = 0;
    for (const char* step :
         {"shop: tab shown (0)", "shop: box 61001 by ad: 4", "shop: box result shown",
          "shop: one more box 61001", "shop: box result shown", "shop: tab shown (2)",
          "shop: box result closed", "shop: toast", "shop: product 71001 bought for 100 cash",
          "shop: energy: 1 for an ad", "shop: package 75002 bought (tab 3, cost type 99)",
          "shop: package 71004: the ad is shown", "shop: package 71004 bought (tab 1, cost type 81)"}) {
        at = trace.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" after the steps before it:\n" << trace;
    }
}

}  // namespace
