/*
 * Exercises the Base64 codec with its replaceable symbol table, the server settings that supply
 * the table, and the reply framing around encoded text. Tests that need the shared table take it
 * from one codec, built from the settings under the content folder. Malformed input is paired with
 * a fragment of the error text it must give, so a refusal for the wrong reason fails too. The fuzz
 * test at the end joins the parts in the order a reply passes through them: unframing first, then
 * decoding of the data from a good frame.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ServerTextEncoding.hpp"

namespace {

std::filesystem::path ContentDir() { return std::filesystem::path(QM_SOURCE_DIR) / "content"; }

// The static local is filled by the lambda on the first call, so the settings are read once and
// the tests can run alone or in any order.
const qm::Base64Codec& Shared() {
    static const qm::Base64Codec codec = [] {
        auto settings = qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(ContentDir()));
        EXPECT_TRUE(settings.has_value());
        return *qm::Base64Codec::Create(settings->base64CodeTable);
    }();
    return codec;
}

TEST(ServerTextEncoding, StandardVectorsAndPadCounts) {
    // The lengths cover each remainder modulo 3. For "f" (0x66, bits 01100110) the first six bits
    // give 25, Z; the remaining 10 is filled up to 100000, 32, g; two pads complete the group.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(qm::Base64Manager::Base64Encoding_Ori(c.in), c.out) << c.in;
        EXPECT_EQ(qm::Base64Manager::Base64Decoding_Ori(c.out), c.in) << c.out;
    }
    // The shared table: 1, 2 and 3 bytes give 4 symbols with 2, 1 and 0 pads.
    const auto& codec = Shared();
    for (int n = 1; n <= 3; ++n) {
        std::string e = codec.Encode(std::string(n, 'x'));
        ASSERT_EQ(e.size(), 4u);
        EXPECT_EQ(std::count(e.begin(), e.end(), codec.pad()), 3 - n) << n;
    }
}

TEST(ServerTextEncoding, RoundTripsUtf8Text) {
    // The table is installed before the first Base64Encoding call, because the manager is used
    // through static calls and is handed no codec.
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(Shared().table()));
    const std::string texts[] = {
        "",
        "{\"result\":\"1\",\"err_no\":\"0\"}",
        "{\"msg_data\":\"환영합니다! 퀀마크에 오신 것을 환영해요\"}",
        "日本語のテキスト and ASCII, mixed: \xF0\x9F\x8E\xAE",
    };
    for (const std::string& t : texts) {
        std::string encoded = qm::Base64Manager::Base64Encoding(t);
        // Unframe cuts a reply at commas, so a comma among the encoded symbols would end the data
        // field early.
        EXPECT_EQ(encoded.find(','), std::string::npos);
        auto decoded = qm::Base64Manager::TryBase64Decoding(encoded);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        // The bytes come back as they were: no byte is widened into a character of its own.
        EXPECT_EQ(decoded.text, t);
    }
}

TEST(ServerTextEncoding, MalformedInputFailsClearly) {
    const auto& codec = Shared();
    // Six bytes encode to eight symbols with no pad. Cutting to six therefore leaves half a group,
    // and index 1 below is an ordinary symbol.
    std::string good = codec.Encode("hello!");
    char outside = '!';  // not a symbol of the shared table
    ASSERT_EQ(codec.table().find(outside), std::string::npos);
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {good.substr(0, 6), "groups of 4"},
        {std::string(good).replace(1, 1, 1, outside), "not in the code table"},
        {std::string(good).replace(1, 1, 1, codec.pad()), "pad symbol"},
        {codec.Encode("\xC3\x28 bad"), "not UTF-8"},
        {codec.Encode("\xED\xA0\x80"), "not UTF-8"},  // a surrogate
    };
    for (const auto& c : cases) {
        auto r = codec.Decode(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        // A failure hands back no partly decoded text.
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(ServerTextEncoding, CodeTableIsChecked) {
    // A valid table has 65 characters: 64 symbols and the pad. Each case breaks one rule. With a
    // repeated symbol, for example, decoding could not tell which of two values was meant.
    std::string table = Shared().table();
    struct Case {
        std::string table;
        const char* reason;
    } cases[] = {
        {table.substr(0, 64), "65 characters"},
        {std::string(table).replace(3, 1, 1, table[4]), "twice"},
        {std::string(table).replace(10, 1, ","), "framing"},
        {std::string(table).replace(10, 1, " "), "printable"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(qm::Base64Codec::Create(c.table, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // The same comma is refused when the table arrives through the settings text, and the codec's
    // reason reaches the caller.
    std::string settings = R"({"base64_code_table":")" + std::string(table).replace(10, 1, ",") +
                           R"(","api_server":"api.example.com"})";
    EXPECT_FALSE(qm::ServerSettings::FromText(settings, &error));
    EXPECT_NE(error.find("framing"), std::string::npos) << error;
    EXPECT_FALSE(qm::ServerSettings::FromText(R"({"api_server":"x"})", &error));
    EXPECT_NE(error.find("base64_code_table"), std::string::npos) << error;
}

TEST(ServerTextEncoding, SettingsAddressesGetDefaultSchemeAndOverride) {
    auto s = qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(ContentDir()));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->apiServer.rfind("https://", 0), 0u);
    EXPECT_EQ(s->apiServer.back(), '/');
    EXPECT_EQ(s->reviewPage, "{0}8_set_review.php?user_id={1}&device_id={2}&store_no={3}");

    // An address without a scheme gets one by its host, https for the named host and http for the
    // loopback address, and a closing slash. The CDN address below has a scheme and names a page,
    // so it stays as given.
    EXPECT_TRUE(s->Override("api_server", "games.example.com/api"));
    EXPECT_EQ(s->apiServer, "https://games.example.com/api/");
    EXPECT_TRUE(s->Override("api_server", "127.0.0.1:8470"));
    EXPECT_EQ(s->apiServer, "http://127.0.0.1:8470/");
    EXPECT_TRUE(s->Override("cdn_server", "http://cdn.example.com/closed.html"));
    EXPECT_EQ(s->cdnServer, "http://cdn.example.com/closed.html");
    std::string error;
    // An unsupported scheme and an unknown key are both refused, and the address set before them
    // stays in force.
    EXPECT_FALSE(s->Override("api_server", "ftp://x/", &error));
    EXPECT_FALSE(s->Override("password", "x", &error));
    EXPECT_EQ(s->apiServer, "http://127.0.0.1:8470/");
}

// A good reply has the field ret=1 followed directly by size= and data=, with size equal to the
// length of the data. In "x=9,junk,ret=1,size=4,data=AbC=,tail,more" the anchor is the third
// field, and the next two give size 4 and the four characters AbC=.
TEST(ServerReplyFrame, Unframing) {
    struct Case {
        std::string reply;
        bool good;
        std::string data;
    } cases[] = {
        {"ret=1,size=4,data=AbCd", true, "AbCd"},
        {"x=9,junk,ret=1,size=4,data=AbC=,tail,more", true, "AbC="},
        {"ret=1,size=5,data=AbCd", false, ""},       // one character more than carried
        {"ret=1,size=four,data=AbCd", false, ""},    // size not a number
        {"ret=1,size=-4,data=AbCd", false, ""},
        {"ret=0,size=4,data=AbCd", false, ""},
        {"ret=1 ,size=4,data=AbCd", false, ""},      // anchor must be exactly ret=1
        {"size=4,data=AbCd", false, ""},             // no anchor
        {"ret=1,size=4", false, ""},                 // anchor next-to-last
        {"size=4,data=AbCd,ret=1", false, ""},       // anchor last
        {"ret=1,data=AbCd,size=4", false, ""},       // wrong order
        {"ret=1,size=4,data=AbCd,ret=0,size=1,data=x", false, ""},  // a later anchor replaces
        {"ret=1,size=8,data=Ab0tret=", true, "Ab0tret="},           // data that spells "ret="
        {"", false, ""},
        {",,,,", false, ""},
    };
    for (const auto& c : cases) {
        auto f = qm::ServerReplyFrame::Unframe(c.reply);
        EXPECT_EQ(f.good, c.good) << c.reply << " -> " << f.error;
        // The error is empty exactly when the frame is good, so callers may test either.
        EXPECT_EQ(f.error.empty(), c.good) << c.reply;
        if (c.good) {
            EXPECT_EQ(f.data, c.data);
        }
    }
    auto f = qm::ServerReplyFrame::Unframe("a,ret=1,size=4,data=AbCd");
    // The three values keep their prefixes, while data holds only what follows "data=".
    EXPECT_EQ(f.value1, "ret=1");
    EXPECT_EQ(f.value2, "size=4");
    EXPECT_EQ(f.value3, "data=AbCd");
    EXPECT_EQ(qm::ServerReplyFrame::Frame("1", "AbCd"), "ret=1,size=4,data=AbCd");
}

// Random and mutated replies through the framing test and the decoder: each one either
// passes or fails with a reason, and nothing crashes.
TEST(ServerReplyFrame, FuzzedRepliesFailClearly) {
    const auto& codec = Shared();
    // A fixed seed repeats the same replies on each run. The engine's sequence is set by the
    // standard, and taking a remainder avoids distributions, whose results differ between
    // libraries.
    std::mt19937 rng(12345);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const std::string alphabet = codec.table() + ",=retsizda!\xC3\xA9\x80\xFF ";
    const std::string goodJson = "{\"result\":\"1\",\"msg\":\"안녕\"}";
    int good = 0, failed = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string reply;
        // Of every four rounds, one frames noise with its true size, one sends bare noise and two
        // damage a valid reply. Without the framed noise, random text would hardly get as far as
        // the decoder.
        if (i % 2 == 0) {
            std::size_t n = pick(40);
            for (std::size_t k = 0; k < n; ++k) reply += alphabet[pick(alphabet.size())];
            if (i % 4 == 0) reply = "ret=1,size=" + std::to_string(reply.size()) + ",data=" + reply;
        } else {
            reply = qm::ServerReplyFrame::Frame("1", codec.Encode(goodJson));
            int edits = 1 + static_cast<int>(pick(3));
            // Erasing or truncating can empty the reply; stopping then keeps pick from taking a
            // remainder by zero.
            for (int e = 0; e < edits && !reply.empty(); ++e) {
                std::size_t at = pick(reply.size());
                switch (pick(4)) {
                    case 0: reply[at] = alphabet[pick(alphabet.size())]; break;
                    case 1: reply.erase(at, 1); break;
                    case 2: reply.insert(at, 1, alphabet[pick(alphabet.size())]); break;
                    default: reply.resize(at); break;
                }
            }
        }
        auto frame = qm::ServerReplyFrame::Unframe(reply);
        if (!frame.good) {
            EXPECT_FALSE(frame.error.empty()) << reply;
            ++failed;
            continue;
        }
        auto decoded = codec.Decode(frame.data);
        if (decoded.ok()) {
            ++good;
        } else {
            EXPECT_FALSE(decoded.error.empty());
            EXPECT_TRUE(decoded.text.empty());
            ++failed;
        }
    }
    // Both outcomes must occur, otherwise the loop could pass without testing one of the branches.
    EXPECT_GT(good, 0);
    EXPECT_GT(failed, 0);
}

}  // namespace
