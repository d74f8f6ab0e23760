#include <gtest/gtest.h>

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

}  // namespace demo

namespace {

TEST(JsonRecords, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    demo::Record r;
    ASSERT_TRUE(platform::FromJsonText(R"({"_iLv": 7, "_zzz": [1,2], "_listInner": [{}, {"_iCount": 3}], "_bUse": null})", r));
    EXPECT_EQ(r._strNo, "41010101");
    EXPECT_EQ(r._iLv, 7);
    EXPECT_FLOAT_EQ(r._fRate, 0.15f);
    EXPECT_FALSE(r._bUse);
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
    r._iLv = 9;
    std::string error;
    EXPECT_FALSE(platform::FromJsonText(R"({"_iLv": "high"})", r, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::FromJsonText(R"({"_iLv": 3)", r, &error));
    EXPECT_NE(error.find("parse error"), std::string::npos);
    EXPECT_FALSE(platform::FromJsonText(R"([1,2])", r));
    EXPECT_EQ(r._iLv, 9);
}

}  // namespace
