#pragma once
// The development server's storage: one SQLite database in write-ahead-log mode (its file
// comes with "<file>-wal" and "<file>-shm" while it is open). Every statement is prepared and
// takes its values as bound parameters.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

struct Gift {
    std::string type = "0";  // reward type code; "0" for an empty slot
    std::string obj = "0";
    std::string qty = "0";
};

struct Account {
    std::int64_t userId = 0;
    std::string userCode;
    std::string deviceId;
    std::string langCode;
    std::string pushGame = "1";
    std::string pushMarketing = "1";
    std::optional<std::int64_t> recommendedBy;
};

struct SavePart {
    int type = 0;
    std::int64_t version = 0;
    std::string data;
};

struct ConfigRow {
    int type = 0;
    std::string value1, value2, start, end;
};

struct Notice {
    std::int64_t no = 0;
    std::string url;
    std::string langCode;  // empty: every language
    std::string start, end;
};

struct Mail {
    std::int64_t no = 0;
    int type = 1;  // 1 system, 2 coupon
    std::string text;
    std::string regDate;
    std::vector<Gift> gifts;  // up to three
    bool isNew = true;
};

struct Coupon {
    std::string no;
    std::string start, end;
    int maxUses = 0;  // 0: no limit
    std::string mailText;
    std::vector<Gift> gifts;
};

enum class CouponOutcome { Redeemed, Unknown, AlreadyUsed, Expired, NotYet, UsedUp };

struct Recommendee {
    std::string userCode;
    std::string progressJson;   // their PROGRESS part, empty when none
    std::string characterJson;  // their CHARACTER part
    bool badge = false;
};

class Store {
public:
    static constexpr int kSaveParts = 10;

    // ":memory:" for a database that lives as long as the store.
    static std::unique_ptr<Store> Open(const std::filesystem::path& file, std::string* error);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Folds the write-ahead log into the database file.
    void Checkpoint();

    // The rows a new database starts with; applied once.
    bool seeded();
    void MarkSeeded();

    // ---- accounts
    std::optional<std::int64_t> FindUserByPlatform(const std::string& type, const std::string& id);
    std::optional<Account> FindAccount(std::int64_t userId);
    std::optional<std::int64_t> FindUserByCode(const std::string& userCode);
    Account CreateAccount(const std::string& platformType, const std::string& platformId,
                          const std::string& userCode, const std::string& langCode, const std::string& now);
    bool UserCodeTaken(const std::string& userCode);
    void LinkPlatform(std::int64_t userId, const std::string& type, const std::string& id);
    void RecordLogin(std::int64_t userId, const std::string& deviceId, const std::string& langCode,
                     const std::string& appVersion, const std::string& now);
    void SetPush(std::int64_t userId, const std::string& pushId, const std::string& pushType);
    void SetAlarm(std::int64_t userId, const std::string& pushGame, const std::string& pushMarketing);
    void SetLanguage(std::int64_t userId, const std::string& langCode);
    void RecordReview(std::int64_t userId);
    bool reviewed(std::int64_t userId);

    // ---- save parts
    std::vector<SavePart> PartVersions(std::int64_t userId);  // all ten, version 0 when never saved
    SavePart GetPart(std::int64_t userId, int type);
    // Stores every part in one transaction, each one version up; returns the new versions.
    std::vector<SavePart> SetParts(std::int64_t userId, const std::vector<SavePart>& parts, const std::string& now);

    // ---- configuration rows, notices
    std::vector<ConfigRow> ConfigRows();
    void PutConfigRow(const ConfigRow& row);
    std::vector<Notice> ActiveNotices(const std::string& langCode, const std::string& now);
    std::int64_t AddNotice(const Notice& notice);

    // ---- mail
    std::int64_t AddMail(std::int64_t userId, const Mail& mail);
    // Mails not yet received numbered `fromNo` or above (0: all of them), newest first, at most
    // `limit`. The mailbox sends the smallest number it holds: the answer refreshes its rows and
    // brings the mail that came since, which is numbered higher.
    std::vector<Mail> ListMail(std::int64_t userId, std::int64_t fromNo, int limit);
    int CountMail(std::int64_t userId);
    bool HasNewMail(std::int64_t userId);
    void MarkMailSeen(std::int64_t userId, const std::vector<std::int64_t>& nos);
    // False when the mail is not this user's or was received already.
    bool ReceiveMail(std::int64_t userId, std::int64_t msgNo);

    // ---- coupons
    void PutCoupon(const Coupon& coupon);
    CouponOutcome RedeemCoupon(std::int64_t userId, const std::string& couponNo, const std::string& now,
                               Coupon* redeemed);

    // ---- invitations
    void SetRecommendedBy(std::int64_t userId, std::int64_t recommender);
    // The user code of an account; empty when there is none.
    std::string UserCodeOf(std::int64_t userId);
    std::vector<Recommendee> Recommendees(std::int64_t userId);
    int CountNewRecommendees(std::int64_t userId);
    void ClearRecommendBadges(std::int64_t userId);

private:
    explicit Store(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

}  // namespace devserver
