/*
 * Checks that records declared through QM_JSON_RECORD turn into JSON text and back as their fields
 * demand. One test compares ToJsonText with the dump of a tree built by to_json, over awkward
 * strings and numbers. The others read text into a record with FromJsonText and look at defaults,
 * key order, exact floats and what a failed read leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Json.hpp"

namespace demo {

struct Inner {
    int _iCount = 1;
};
QM_JSON_RECORD(Inner, _iCount)

struct Record {
    std::string _strNo = "41010101";
    int _iLv = 1;
    long long _lGold = 0;
    float _fRate = 0.15f;
    bool _bUse = false;
    std::vector<Inner> _listInner;
};
QM_JSON_RECORD(Record, _strNo, _iLv, _lGold, _fRate, _bUse, _listInner)

// Shared entries as the save records write them: the record, or null.
template <typename BasicJsonType, typename T>
void to_json(BasicJsonType& j, const std::shared_ptr<T>& p) {
    // An empty pointer must take the null branch, since the other one dereferences it.
    if (p)
        to_json(j, *p);
    else
        j = nullptr;
}

struct Wide {
    std::string _strText;
    float _f = 0;
    double _d = 0;
    std::int64_t _l = 0;
    std::uint64_t _u = 0;
    std::vector<std::string> _listText;
    std::vector<std::shared_ptr<Inner>> _listShared;
    std::vector<std::vector<int>> _listNested;
};
QM_JSON_RECORD(Wide, _strText, _f, _d, _l, _u, _listText, _listShared, _listNested)

}  // namespace demo

namespace {

TEST(JsonRecords, TheDirectWriterWritesTheBytesOfTheTreesDump) {
    auto tree = [](const demo::Wide& w) {
        platform::OrderedJson j;
        to_json(j, w);
        // Indent -1 gives compact text on one line, and the replace handler turns malformed UTF-8
        // into U+FFFD where the default handler would throw.
        return j.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
    };
    // The control-character string passes its length, 9, because it starts with a zero byte that
    // would otherwise end it. The later entries hold cut, overlong, surrogate and out-of-range
    // UTF-8. The split before "b" stops the hex escape from swallowing that letter.
    const std::string texts[] = {
        "", "plain", "quote \" and \\ backslash", std::string("\x00\x01\x08\x09\x0a\x0c\x0d\x1f\x7f", 9),
        "용사 é ☃ 😀", "\xff", "ok \xc3", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\xc3\x28" "b",
        "\xf0\x9f\x98", "mixed \"용\" \x01 \xfe end",
    };
    // JSON has no number for infinity or NaN, so both writers must agree on a substitute.
    const float floats[] = {0.0f, -0.0f, 0.15f, 3.0f, 1e20f, 1e-20f, 16777216.0f, -2.5f,
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (const auto& text : texts) {
        for (float f : floats) {
            demo::Wide w;
            w._strText = text;
            w._f = f;
            // Dividing as double yields digits a float could not hold.
            w._d = static_cast<double>(f) / 3;
            w._l = std::numeric_limits<std::int64_t>::min();
            w._u = std::numeric_limits<std::uint64_t>::max();
            // Doubling the text puts a cut sequence directly before the start of another.
            w._listText = {text, "", text + text};
            w._listShared = {std::make_shared<demo::Inner>(), nullptr};
            w._listNested = {{}, {1, -2}};
            EXPECT_EQ(platform::ToJsonText(w), tree(w)) << testing::PrintToString(text) << " " << f;
        }
    }
    EXPECT_EQ(platform::ToJsonText(demo::Inner{}), R"({"_iCount":1})");
}

TEST(JsonRecords, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    demo::Record r;
    ASSERT_TRUE(platform::FromJsonText(R"({"_iLv": 7, "_zzz": [1,2], "_listInner": [{}, {"_iCount": 3}], "_bUse": null})", r));
    EXPECT_EQ(r._strNo, "41010101");
    EXPECT_EQ(r._iLv, 7);
    EXPECT_FLOAT_EQ(r._fRate, 0.15f);
    EXPECT_FALSE(r._bUse);
    // The empty object still adds an element, which keeps its default count of 1.
    ASSERT_EQ(r._listInner.size(), 2u);
    EXPECT_EQ(r._listInner[0]._iCount, 1);
    EXPECT_EQ(r._listInner[1]._iCount, 3);
}

TEST(JsonRecords, OutputKeepsDeclarationOrderAndFloatsRoundTrip) {
    demo::Record r;
    r._lGold = 12345678901LL;
    r._fRate = 0.1f;
    r._listInner = {{5}};
    std::string text = platform::ToJsonText(r);
    EXPECT_EQ(text, R"({"_strNo":"41010101","_iLv":1,"_lGold":12345678901,"_fRate":0.1,"_bUse":false,"_listInner":[{"_iCount":5}]})");
    demo::Record back;
    ASSERT_TRUE(platform::FromJsonText(text, back));
    // Compared exactly: 0.1f must survive being written as the short text 0.1.
    EXPECT_EQ(back._fRate, 0.1f);
    EXPECT_EQ(back._lGold, 12345678901LL);
    EXPECT_EQ(platform::ToJsonText(back), text);
    for (float f : {1e-7f, 3.4028235e38f, 0.33333334f, 1.0f / 3.0f, 100.25f}) {
        platform::Json j = f;
        EXPECT_EQ(platform::Json::parse(j.dump()).get<float>(), f);
    }
}

TEST(JsonRecords, BadTextOrWrongTypesFailAndKeepTheRecord) {
    demo::Record r;
    // Differs from the default 1, so a record reset by a failed read would show.
    r._iLv = 9;
    std::string error;
    EXPECT_FALSE(platform::FromJsonText(R"({"_iLv": "high"})", r, &error));
    EXPECT_FALSE(error.empty());
    // The closing brace is missing, so the 3 already read must not reach the record.
    EXPECT_FALSE(platform::FromJsonText(R"({"_iLv": 3)", r, &error));
    EXPECT_NE(error.find("parse error"), std::string::npos);
    EXPECT_FALSE(platform::FromJsonText(R"([1,2])", r));
    EXPECT_EQ(r._iLv, 9);
}

}  // namespace
