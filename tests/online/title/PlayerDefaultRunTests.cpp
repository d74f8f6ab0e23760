// The player's default run: the in-process development server, the default taps, and a
// second run on the same folder as the returning guest.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/Player.hpp"
#include "devserver/DevStore.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "platform/io/Json.hpp"

namespace {

namespace fs = std::filesystem;

// Search resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The expected texts that end in "\n" match only where the printed line ends
// there.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// One start of the player, returning all it printed. What a later start finds of an earlier one is
// in `folder`, so calling this twice with the same folder gives a new and then a returning player.
// A non-zero exit code fails the test but does not stop it, and the output is still returned.
std::string RunPlayerOn(const fs::path& folder, const std::string& signIn = "guest", const std::string& outcome = "ok") {
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = folder.string();
    o.frames = 400;
    o.signIn = signIn;
    o.signInOutcome = outcome;
    std::ostringstream out;
    EXPECT_EQ(app::RunPlayer(o, out).exitCode, 0) << out.str();
    return out.str();
}

TEST(PlayerDefaultRun, NewGuestThenReturningGuestAndAFailedAppleSignIn) {
    // The process id keeps test processes running side by side apart; the removal below clears
    // what an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("qm_player_title_" + std::to_string(::getpid()));
    fs::remove_all(folder);

    const std::string first = RunPlayerOn(folder / "guest");
    EXPECT_EQ(Count(first, "title: intro\n"), 1u);
    EXPECT_EQ(Count(first, "request 2_signup.php"), 1u);
    EXPECT_EQ(Count(first, "title: loading scene, mode 5"), 1u) << "a new account goes to the tutorial battle";
    EXPECT_NE(first.find("scene loaded: LoadingScene"), std::string::npos);

    const std::string second = RunPlayerOn(folder / "guest");
    EXPECT_EQ(Count(second, "title: intro\n"), 0u);
    EXPECT_EQ(Count(second, "title: login popup"), 0u);
    EXPECT_EQ(Count(second, "request 2_signup.php"), 0u);
    EXPECT_EQ(Count(second, "request 5_get_gamedata.php"), 10u);
    EXPECT_NE(second.find("scene loaded: LoadingScene"), std::string::npos);

    // A folder of its own: on the guest's folder the saved account would be entered and the Apple
    // sign-in would not be reached.
    const std::string apple = RunPlayerOn(folder / "apple", "apple", "fail");
    EXPECT_EQ(Count(apple, "title: Apple sign-in failed"), 1u);
    // The failure comes before the server is asked for the account, so no search goes out.
    EXPECT_EQ(Count(apple, "request 2_search.php"), 0u);
    EXPECT_EQ(apple.find("scene loaded: LoadingScene"), std::string::npos);

    fs::remove_all(folder);
}

// The in-process server keeps the World's time: the account is stamped with the player's own
// clock, not the machine's date, so runs on different days sign in on the same day.
TEST(PlayerDefaultRun, TheDevelopmentServerKeepsTheWorldsTime) {
    const fs::path folder = fs::temp_directory_path() / ("qm_player_clock_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    RunPlayerOn(folder);
    std::string error;
    auto store = devserver::Store::Open(folder / "devserver.db", &error);
    ASSERT_TRUE(store) << error;
    const devserver::SavePart progress = store->GetPart(100001, 4);  // the first account
    // Stops here on an empty part, so that the parse below has text to read.
    ASSERT_FALSE(progress.data.empty());
    const std::string stamp = platform::Json::parse(progress.data).value("_strLastLoginTime", "");
    // Only the first ten characters, the date, are compared; the time of day may move with the
    // run.
    EXPECT_EQ(stamp.substr(0, 10), "2024-01-01") << "the player's wall clock starts on its fixed date: " << stamp;
    // The store is released before its file is deleted with the folder.
    store.reset();
    fs::remove_all(folder);
}

}  // namespace
