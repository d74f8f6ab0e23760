// Saving the parts a change touched: one request per call, the parts in the order named.
#include <gtest/gtest.h>

#include "AccountTestSupport.hpp"

namespace qm::test {
namespace {

class SaveTest : public AccountTest {
protected:
    // Signing in may send requests of its own. They are cleared so that index 0 is the first
    // request of the test itself.
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(SignIn());
        server.requests.clear();
    }
};

TEST_F(SaveTest, EachCallIsOneRequestOfTheNamedPartsInOrder) {
    using T = SaveDataType;
    struct Case {
        std::vector<T> parts;
        std::string types;
    };
    // The list is sent as given: it is not sorted, as "4,1" shows, and a part named twice is sent
    // twice.
    const Case cases[] = {
        {{T::PROGRESS, T::ENERGY}, "4,1"},
        {{T::INVEN, T::INVEN}, "2,2"},
        {{T::NORMAL, T::INVEN, T::PROGRESS, T::ACHIEVEMENT, T::USER_LEVEL, T::QUEST_SEASON}, "0,2,4,5,6,8"},
        {{T::LOCAL_ETC}, "12"},
    };
    for (const Case& c : cases) {
        server.requests.clear();
        account->SaveData(c.parts);
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.TypesOf(0), c.types);
        EXPECT_FALSE(server.requests[0].completion) << "no completion was given";
    }
    // The request left over from the loop is that of the last case, LOCAL_ETC.
    EXPECT_TRUE(server.requests[0].items[0].data.empty()) << "a device record is not uploaded";
}

TEST_F(SaveTest, PartsAreTakenFromTheirMirrorsAndTheCompletionRunsOnConfirmation) {
    // The signed-in account holds 3,000 gold, so the upload has to show 4,234.
    account->UseGold_NoUI(1234);
    int calls = 0;
    // A success adds 1 and a failure 100, so a total of 1 means exactly one call, with true.
    account->SaveData([&](bool ok) { calls += ok ? 1 : 100; }, {SaveDataType::NORMAL});
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_NE(server.requests[0].items[0].data.find("4234"), std::string::npos) << server.requests[0].items[0].data;
    EXPECT_EQ(calls, 0) << "nothing before the server answered";
    server.requests[0].completion(true);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qm::test
