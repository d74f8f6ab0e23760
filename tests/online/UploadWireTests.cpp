// The bytes of an upload on the wire: the request record around a full account's ten parts
// (and one part with text that needs escaping), its base64 over the shared code table and the
// form body. The fixtures pin them: a faster writer must write the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/ServerTextEncoding.hpp"
#include "online/AppPlayManager.hpp"
#include "platform/io/HttpClient.hpp"

namespace qm {
namespace {

namespace fs = std::filesystem;

// QM_REPIN_FIXTURES=1 rewrites the pinned bytes (when a save record grows a field on purpose).
std::string Pinned(const fs::path& path, const std::string& now) {
    if (std::getenv("QM_REPIN_FIXTURES")) std::ofstream(path, std::ios::binary) << now;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(UploadWire, RequestAndBodyOfAFullAccountAreByteForByteTheFixtures) {
    const fs::path parts = fs::path(QM_SOURCE_DIR) / "tests/progress/fixtures";
    const char* names[] = {"normal", "energy",   "inven",       "character",     "progress",
                           "achievement", "user_level", "time_reward", "quest_season", "purchase"};
    SetGameDataInfo info{"1048576", "K7PX2M9Q", "6c1f0e0a-3f1b-4d55-9a56-0b7c2e1d9f42", {}};
    for (int t = 0; t < 10; ++t) {
        std::string text = Read(parts / ("account_" + std::to_string(t) + "_" + names[t] + ".json"));
        ASSERT_FALSE(text.empty()) << names[t];
        info.game_data.push_back({std::to_string(t), text});
    }
    // Quotes, backslashes, control characters, Korean text and a byte that is not UTF-8.
    info.game_data.push_back({"4", "{\"_strName\":\"용사 \\\"A\\\\B\\\"\"}\n\t\r\b\f\x01\x1f\x7f \xff end"});

    const std::string request = SetGameDataRequestText(info);
    EXPECT_EQ(request, Pinned(fs::path(QM_SOURCE_DIR) / "tests/online/fixtures/upload_request.json", request));

    auto settings = ServerSettings::Load(ServerSettings::DefaultPath(fs::path(QM_SOURCE_DIR) / "content"));
    ASSERT_TRUE(settings);
    auto codec = Base64Codec::Create(settings->base64CodeTable);
    ASSERT_TRUE(codec);
    std::string encoded = codec->Encode(request);
    platform::HttpForm form;
    form.Add("data", encoded).Add("size", std::to_string(encoded.size()));
    EXPECT_EQ(form.Encode(), Pinned(fs::path(QM_SOURCE_DIR) / "tests/online/fixtures/upload_body.txt", form.Encode()));
}

}  // namespace
}  // namespace qm
