/*
 * Keeps accounts, save parts, configuration, notices, mail and coupons in one SQLite connection
 * that a Store owns from Open until its destructor. A method here typically prepares a Statement,
 * binds its values, steps it and copies the columns into plain structs, so no result points into
 * SQLite's memory. SQLite errors surface as std::runtime_error, except in Open, which turns them
 * into a null result and a message. Work that must succeed or fail as a whole runs inside a
 * Transaction, which rolls back unless Commit was reached. Times are text supplied by the caller
 * and compared as text, so their format must sort in time order.
 */
#include "devserver/DevStore.hpp"

#include <stdexcept>

#include <sqlite3.h>

namespace devserver {

namespace {

// One prepared statement; values are bound by position (1-based).
class Statement {
public:
    // Throws when the SQL does not compile. The destructor does not run then, but nothing leaks:
    // SQLite leaves the statement null on a failed prepare.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQL prepare: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy during the call. MarkSeeded depends on
        // it: the temporary strings it binds are gone once the full expression ends. The explicit
        // length keeps any zero bytes inside the value.
        Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        Check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Statement& Bind(int i, int v) { return Bind(i, static_cast<std::int64_t>(v)); }
    Statement& BindNull(int i) {
        Check(sqlite3_bind_null(stmt_, i));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        // Constraint violations and a lock still held after the busy timeout arrive here as other
        // result codes, so they throw rather than look like the end of the rows.
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SQL step: ") + sqlite3_errmsg(db_));
    }
    void Run() {
        while (Step()) {
        }
    }
    // A NULL column reads as an empty string; use IsNull first where the two must differ. The text
    // is fetched before its byte count because fetching may convert the value, and the count must
    // be that of the converted text. The copy is needed since the pointer dies with the next step.
    std::string Text(int col) const {
        auto p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    // Needed because Int reads NULL as 0. Ask before reading the column as another type: SQLite
    // leaves the reported type undefined after a conversion.
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("SQL bind: ") + sqlite3_errmsg(db_));
    }
    // Borrowed from the Store, which must outlive the statement.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) { Statement(db, sql).Run(); }

const char* const kSchema[] = {
    "PRAGMA foreign_keys = ON",
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts("
    " user_id INTEGER PRIMARY KEY, user_code TEXT NOT NULL UNIQUE,"
    " device_id TEXT NOT NULL DEFAULT '', lang_code TEXT NOT NULL DEFAULT '', app_version TEXT NOT NULL DEFAULT '',"
    " push_game TEXT NOT NULL DEFAULT '1', push_marketing TEXT NOT NULL DEFAULT '1',"
    " push_id TEXT NOT NULL DEFAULT '', push_type TEXT NOT NULL DEFAULT '',"
    " recommended_by INTEGER REFERENCES accounts(user_id), recommend_badge INTEGER NOT NULL DEFAULT 0,"
    " reviewed INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL, last_login TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS platforms("
    " platform_type TEXT NOT NULL, platform_id TEXT NOT NULL,"
    " user_id INTEGER NOT NULL REFERENCES accounts(user_id), PRIMARY KEY(platform_type, platform_id))",
    "CREATE TABLE IF NOT EXISTS save_parts("
    " user_id INTEGER NOT NULL REFERENCES accounts(user_id), data_type INTEGER NOT NULL,"
    " version INTEGER NOT NULL, data TEXT NOT NULL, updated TEXT NOT NULL, PRIMARY KEY(user_id, data_type))",
    "CREATE TABLE IF NOT EXISTS config_rows("
    " type INTEGER PRIMARY KEY, value1 TEXT NOT NULL, value2 TEXT NOT NULL, start_time TEXT NOT NULL, end_time TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS notices("
    " notify_no INTEGER PRIMARY KEY, notify_url TEXT NOT NULL, lang_code TEXT NOT NULL,"
    " start_time TEXT NOT NULL, end_time TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS mail("
    " msg_no INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES accounts(user_id), msg_type INTEGER NOT NULL,"
    " msg_data TEXT NOT NULL, reg_date TEXT NOT NULL,"
    " gift1_type TEXT NOT NULL, gift1_obj TEXT NOT NULL, gift1_qty TEXT NOT NULL,"
    " gift2_type TEXT NOT NULL, gift2_obj TEXT NOT NULL, gift2_qty TEXT NOT NULL,"
    " gift3_type TEXT NOT NULL, gift3_obj TEXT NOT NULL, gift3_qty TEXT NOT NULL,"
    " msg_new INTEGER NOT NULL DEFAULT 1, received INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS coupons("
    " coupon_no TEXT PRIMARY KEY, start_time TEXT NOT NULL, end_time TEXT NOT NULL, max_uses INTEGER NOT NULL,"
    " msg_data TEXT NOT NULL,"
    " gift1_type TEXT NOT NULL, gift1_obj TEXT NOT NULL, gift1_qty TEXT NOT NULL,"
    " gift2_type TEXT NOT NULL, gift2_obj TEXT NOT NULL, gift2_qty TEXT NOT NULL,"
    " gift3_type TEXT NOT NULL, gift3_obj TEXT NOT NULL, gift3_qty TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS coupon_uses("
    " coupon_no TEXT NOT NULL REFERENCES coupons(coupon_no), user_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " used TEXT NOT NULL, PRIMARY KEY(coupon_no, user_id))",
};

// A slot past the end yields the default Gift, whose fields are "0", so the NOT NULL gift columns
// get a value even for a mail without gifts.
Gift GiftAt(const std::vector<Gift>& gifts, std::size_t i) { return i < gifts.size() ? gifts[i] : Gift{}; }

// Binds three gift slots from position `first` on.
void BindGifts(Statement& st, int first, const std::vector<Gift>& gifts) {
    for (std::size_t i = 0; i < 3; ++i) {
        Gift g = GiftAt(gifts, i);
        // Three positions per slot: with `first` 5, slot 0 takes 5 to 7, slot 1 takes 8 to 10 and
        // slot 2 takes 11 to 13. Gifts beyond the third are not stored.
        int at = first + static_cast<int>(i) * 3;
        st.Bind(at, g.type).Bind(at + 1, g.obj).Bind(at + 2, g.qty);
    }
}

// The counterpart of BindGifts, but `first` is a result column and so counts from 0. The result
// has three entries whatever was stored: a mail written with one gift comes back with that gift
// and two "0" slots.
std::vector<Gift> ReadGifts(const Statement& st, int first) {
    std::vector<Gift> gifts;
    for (int i = 0; i < 3; ++i)
        gifts.push_back(Gift{st.Text(first + i * 3), st.Text(first + i * 3 + 1), st.Text(first + i * 3 + 2)});
    return gifts;
}

// Scope guard for a write transaction. Declare it before the statements that work inside it: they
// are then finalized before its destructor rolls back. SQLite does not nest BEGIN, so a method
// that opens one must not be called while another is open on the same connection.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so what is read inside cannot be changed by
    // another connection before the writes that depend on it.
    explicit Transaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) {
            // An exception leaving a destructor would end the program, and this one often runs
            // while another exception is already unwinding.
            try {
                Exec(db_, "ROLLBACK");
            } catch (...) {
            }
        }
    }
    void Commit() {
        Exec(db_, "COMMIT");
        // Set only after COMMIT succeeded; if it throws, the destructor still attempts the
        // rollback.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

}  // namespace

// Opens or creates the database, sets its journal and sync modes and creates the tables. On
// failure it returns null and, if `error` is given, says why there.
std::unique_ptr<Store> Store::Open(const std::filesystem::path& file, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = "cannot open database " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, and it must be closed;
        // closing null does nothing. The message above has to be taken first, since it lives in
        // the handle.
        sqlite3_close(db);
        return nullptr;
    }
    // Wait up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // The store owns the handle from here on, so an exception below closes it through the
    // destructor.
    std::unique_ptr<Store> store(new Store(db));
    try {
        // A write-ahead log that is synced at its checkpoints, not at every commit: a commit
        // survives the process being killed (the log is in the file system's hands), which is
        // what a development server needs; a power cut may lose the latest commits, never the
        // database. A database in memory keeps its own journal.
        if (file != ":memory:") {
            // A new file is switched to the log unsynced: the switch's own journal would cost
            // a few syncs of a file that holds nothing yet.
            Exec(db, "PRAGMA synchronous = OFF");
            Statement mode(db, "PRAGMA journal_mode = WAL");
            if (!mode.Step() || mode.Text(0) != "wal")
                throw std::runtime_error("cannot use a write-ahead log here");
        }
        // Syncing is back on before the tables are created. This line runs for a database in
        // memory as well.
        Exec(db, "PRAGMA synchronous = NORMAL");
        for (const char* sql : kSchema) Exec(db, sql);
    } catch (const std::exception& e) {
        if (error) *error = "database " + file.string() + ": " + e.what();
        return nullptr;
    }
    return store;
}

// The last connection's close folds what the log still holds into the database and removes
// the side files.
Store::~Store() { sqlite3_close(db_); }

void Store::Checkpoint() {
    // Everything logged goes into the database file, so the file alone holds the data while the
    // server is stopped (to copy it, for one). The log file stays until the close; a later
    // commit starts it over.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}

// The presence of the row is what counts; its value is not read.
bool Store::seeded() {
    Statement st(db_, "SELECT 1 FROM meta WHERE key = ?1");
    st.Bind(1, std::string("seeded"));
    return st.Step();
}

void Store::MarkSeeded() {
    Statement st(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
    st.Bind(1, std::string("seeded")).Bind(2, std::string("1")).Run();
}

// Empty when the pair is not linked. The pair is the table's primary key, so at most one account
// can match.
std::optional<std::int64_t> Store::FindUserByPlatform(const std::string& type, const std::string& id) {
    Statement st(db_, "SELECT user_id FROM platforms WHERE platform_type = ?1 AND platform_id = ?2");
    st.Bind(1, type).Bind(2, id);
    if (!st.Step()) return std::nullopt;
    return st.Int(0);
}

std::optional<Account> Store::FindAccount(std::int64_t userId) {
    Statement st(db_,
                 "SELECT user_id, user_code, device_id, lang_code, push_game, push_marketing, recommended_by"
                 " FROM accounts WHERE user_id = ?1");
    st.Bind(1, userId);
    if (!st.Step()) return std::nullopt;
    Account a;
    a.userId = st.Int(0);
    a.userCode = st.Text(1);
    a.deviceId = st.Text(2);
    a.langCode = st.Text(3);
    a.pushGame = st.Text(4);
    a.pushMarketing = st.Text(5);
    // Stays unset for an account nobody recommended; reading the column unconditionally would turn
    // NULL into user 0.
    if (!st.IsNull(6)) a.recommendedBy = st.Int(6);
    return a;
}

std::optional<std::int64_t> Store::FindUserByCode(const std::string& userCode) {
    Statement st(db_, "SELECT user_id FROM accounts WHERE user_code = ?1");
    st.Bind(1, userCode);
    if (!st.Step()) return std::nullopt;
    return st.Int(0);
}

bool Store::UserCodeTaken(const std::string& userCode) { return FindUserByCode(userCode).has_value(); }

// Creates the account and its first platform link together: if either insert fails, for instance
// on a user code or platform pair already present, neither remains and the exception reaches the
// caller.
Account Store::CreateAccount(const std::string& platformType, const std::string& platformId,
                             const std::string& userCode, const std::string& langCode, const std::string& now) {
    Transaction tx(db_);
    // Numbers follow the highest one present: an empty table gives 100000 + 1 = 100001, the next
    // account gets 100002.
    Statement insert(db_,
                     "INSERT INTO accounts(user_id, user_code, lang_code, created)"
                     " VALUES((SELECT COALESCE(MAX(user_id), 100000) + 1 FROM accounts), ?1, ?2, ?3)");
    insert.Bind(1, userCode).Bind(2, langCode).Bind(3, now).Run();
    // Must be read before the insert into platforms, which has rowids of its own and would replace
    // this value.
    std::int64_t userId = sqlite3_last_insert_rowid(db_);
    Statement link(db_, "INSERT INTO platforms(platform_type, platform_id, user_id) VALUES(?1, ?2, ?3)");
    link.Bind(1, platformType).Bind(2, platformId).Bind(3, userId).Run();
    tx.Commit();
    // Filled from the arguments instead of a new query; the remaining fields rely on the struct's
    // defaults matching the table's, such as "1" for both push settings.
    Account a;
    a.userId = userId;
    a.userCode = userCode;
    a.langCode = langCode;
    return a;
}

// A pair that is already linked keeps its present account, and the caller is not told. OR IGNORE
// does not cover foreign keys: an unknown user still throws.
void Store::LinkPlatform(std::int64_t userId, const std::string& type, const std::string& id) {
    Statement st(db_, "INSERT OR IGNORE INTO platforms(platform_type, platform_id, user_id) VALUES(?1, ?2, ?3)");
    st.Bind(1, type).Bind(2, id).Bind(3, userId).Run();
}

// Overwrites the stored values even with empty strings. As with the other account updates here, an
// unknown user id matches no row and raises no error.
void Store::RecordLogin(std::int64_t userId, const std::string& deviceId, const std::string& langCode,
                        const std::string& appVersion, const std::string& now) {
    Statement st(db_,
                 "UPDATE accounts SET device_id = ?2, lang_code = ?3, app_version = ?4, last_login = ?5"
                 " WHERE user_id = ?1");
    st.Bind(1, userId).Bind(2, deviceId).Bind(3, langCode).Bind(4, appVersion).Bind(5, now).Run();
}

void Store::SetPush(std::int64_t userId, const std::string& pushId, const std::string& pushType) {
    Statement st(db_, "UPDATE accounts SET push_id = ?2, push_type = ?3 WHERE user_id = ?1");
    st.Bind(1, userId).Bind(2, pushId).Bind(3, pushType).Run();
}

void Store::SetAlarm(std::int64_t userId, const std::string& pushGame, const std::string& pushMarketing) {
    Statement st(db_, "UPDATE accounts SET push_game = ?2, push_marketing = ?3 WHERE user_id = ?1");
    st.Bind(1, userId).Bind(2, pushGame).Bind(3, pushMarketing).Run();
}

void Store::SetLanguage(std::int64_t userId, const std::string& langCode) {
    Statement st(db_, "UPDATE accounts SET lang_code = ?2 WHERE user_id = ?1");
    st.Bind(1, userId).Bind(2, langCode).Run();
}

void Store::RecordReview(std::int64_t userId) {
    Statement st(db_, "UPDATE accounts SET reviewed = 1 WHERE user_id = ?1");
    st.Bind(1, userId).Run();
}

// False for an unknown account as well.
bool Store::reviewed(std::int64_t userId) {
    Statement st(db_, "SELECT reviewed FROM accounts WHERE user_id = ?1");
    st.Bind(1, userId);
    return st.Step() && st.Int(0) != 0;
}

// The position in the result is the part's type. If only type 3 is stored, at version 7, entry 3
// has version 7 and the others stay at 0. The data is not loaded; GetPart does that.
std::vector<SavePart> Store::PartVersions(std::int64_t userId) {
    std::vector<SavePart> parts(kSaveParts);
    for (int t = 0; t < kSaveParts; ++t) parts[t].type = t;
    Statement st(db_, "SELECT data_type, version FROM save_parts WHERE user_id = ?1");
    st.Bind(1, userId);
    while (st.Step()) {
        auto t = st.Int(0);
        // The table accepts any type number, so one outside 0 to kSaveParts - 1 is skipped rather
        // than written past the vector.
        if (t >= 0 && t < kSaveParts) parts[t].version = st.Int(1);
    }
    return parts;
}

// A part never saved comes back with version 0 and empty data, not as an error.
SavePart Store::GetPart(std::int64_t userId, int type) {
    SavePart part;
    part.type = type;
    Statement st(db_, "SELECT version, data FROM save_parts WHERE user_id = ?1 AND data_type = ?2");
    st.Bind(1, userId).Bind(2, type);
    if (st.Step()) {
        part.version = st.Int(0);
        part.data = st.Text(1);
    }
    return part;
}

// If one part fails, the exception rolls back those before it too, so a save is never half stored.
// The returned entries follow the order of `parts` and carry type and version, without the data.
std::vector<SavePart> Store::SetParts(std::int64_t userId, const std::vector<SavePart>& parts, const std::string& now) {
    Transaction tx(db_);
    std::vector<SavePart> out;
    for (const SavePart& p : parts) {
        // The first save inserts version 1; a later one conflicts on user and type and adds 1 to
        // the stored version, so 1 becomes 2. The version passed in by the caller is ignored. A
        // type listed twice goes up twice and the later data stays.
        Statement up(db_,
                     "INSERT INTO save_parts(user_id, data_type, version, data, updated) VALUES(?1, ?2, 1, ?3, ?4)"
                     " ON CONFLICT(user_id, data_type) DO UPDATE SET version = version + 1, data = excluded.data,"
                     " updated = excluded.updated");
        up.Bind(1, userId).Bind(2, p.type).Bind(3, p.data).Bind(4, now).Run();
        Statement ver(db_, "SELECT version FROM save_parts WHERE user_id = ?1 AND data_type = ?2");
        ver.Bind(1, userId).Bind(2, p.type);
        SavePart r;
        r.type = p.type;
        if (ver.Step()) r.version = ver.Int(0);
        out.push_back(r);
    }
    tx.Commit();
    return out;
}

std::vector<ConfigRow> Store::ConfigRows() {
    std::vector<ConfigRow> rows;
    Statement st(db_, "SELECT type, value1, value2, start_time, end_time FROM config_rows ORDER BY type");
    while (st.Step())
        rows.push_back(ConfigRow{static_cast<int>(st.Int(0)), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
    return rows;
}

// Replaces the whole row of that type, so the caller must supply every field, not just the changed
// one.
void Store::PutConfigRow(const ConfigRow& row) {
    Statement st(db_,
                 "INSERT OR REPLACE INTO config_rows(type, value1, value2, start_time, end_time)"
                 " VALUES(?1, ?2, ?3, ?4, ?5)");
    st.Bind(1, row.type).Bind(2, row.value1).Bind(3, row.value2).Bind(4, row.start).Bind(5, row.end).Run();
}

// The start is inclusive and the end exclusive: a notice shows at the exact start time and is gone
// at the exact end time. With an empty `langCode` just the notices meant for every language match.
std::vector<Notice> Store::ActiveNotices(const std::string& langCode, const std::string& now) {
    std::vector<Notice> out;
    Statement st(db_,
                 "SELECT notify_no, notify_url, lang_code, start_time, end_time FROM notices"
                 " WHERE (lang_code = '' OR lang_code = ?1) AND start_time <= ?2 AND ?2 < end_time"
                 " ORDER BY notify_no");
    st.Bind(1, langCode).Bind(2, now);
    while (st.Step()) out.push_back(Notice{st.Int(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4)});
    return out;
}

// SQLite assigns the number, which is returned; the one in `n` is not used.
std::int64_t Store::AddNotice(const Notice& n) {
    Statement st(db_, "INSERT INTO notices(notify_url, lang_code, start_time, end_time) VALUES(?1, ?2, ?3, ?4)");
    st.Bind(1, n.url).Bind(2, n.langCode).Bind(3, n.start).Bind(4, n.end).Run();
    return sqlite3_last_insert_rowid(db_);
}

// The number and the new flag in `mail` are ignored: SQLite assigns the one, and column defaults
// make the mail new and not yet received. It opens no transaction itself, which is why
// RedeemCoupon can call it inside its own.
std::int64_t Store::AddMail(std::int64_t userId, const Mail& mail) {
    Statement st(db_,
                 "INSERT INTO mail(user_id, msg_type, msg_data, reg_date,"
                 " gift1_type, gift1_obj, gift1_qty, gift2_type, gift2_obj, gift2_qty, gift3_type, gift3_obj, gift3_qty)"
                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    st.Bind(1, userId).Bind(2, mail.type).Bind(3, mail.text).Bind(4, mail.regDate);
    BindGifts(st, 5, mail.gifts);
    st.Run();
    return sqlite3_last_insert_rowid(db_);
}

// When more mails match than `limit`, the oldest are the ones left out, because the limit applies
// after sorting newest first.
std::vector<Mail> Store::ListMail(std::int64_t userId, std::int64_t fromNo, int limit) {
    Statement st(db_,
                 "SELECT msg_no, msg_type, msg_data, reg_date, msg_new,"
                 " gift1_type, gift1_obj, gift1_qty, gift2_type, gift2_obj, gift2_qty, gift3_type, gift3_obj, gift3_qty"
                 " FROM mail WHERE user_id = ?1 AND received = 0 AND msg_no >= ?2"
                 " ORDER BY msg_no DESC LIMIT ?3");
    st.Bind(1, userId).Bind(2, fromNo).Bind(3, limit);
    std::vector<Mail> out;
    while (st.Step()) {
        Mail m;
        m.no = st.Int(0);
        m.type = static_cast<int>(st.Int(1));
        m.text = st.Text(2);
        m.regDate = st.Text(3);
        m.isNew = st.Int(4) != 0;
        m.gifts = ReadGifts(st, 5);
        out.push_back(std::move(m));
    }
    return out;
}

// Counts beyond any limit given to ListMail, and received mails are left out in both.
int Store::CountMail(std::int64_t userId) {
    Statement st(db_, "SELECT COUNT(*) FROM mail WHERE user_id = ?1 AND received = 0");
    st.Bind(1, userId);
    return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

bool Store::HasNewMail(std::int64_t userId) {
    Statement st(db_, "SELECT 1 FROM mail WHERE user_id = ?1 AND received = 0 AND msg_new = 1 LIMIT 1");
    st.Bind(1, userId);
    return st.Step();
}

void Store::MarkMailSeen(std::int64_t userId, const std::vector<std::int64_t>& nos) {
    for (auto no : nos) {
        // Matching the user as well as the number leaves another user's mail untouched. Each
        // update commits by itself, so a failure midway keeps the earlier ones.
        Statement st(db_, "UPDATE mail SET msg_new = 0 WHERE user_id = ?1 AND msg_no = ?2");
        st.Bind(1, userId).Bind(2, no).Run();
    }
}

bool Store::ReceiveMail(std::int64_t userId, std::int64_t msgNo) {
    // The test and the change are one statement: of two calls for the same mail, the first changes
    // one row and the second finds `received` already 1 and changes none. That lets a caller hand
    // out the gifts on true without doing so twice.
    Statement st(db_, "UPDATE mail SET received = 1, msg_new = 0 WHERE user_id = ?1 AND msg_no = ?2 AND received = 0");
    st.Bind(1, userId).Bind(2, msgNo).Run();
    return sqlite3_changes(db_) == 1;
}

// Replaces a coupon with the same number. Redemptions are kept in coupon_uses, so changing a
// coupon does not let its earlier users redeem it again.
void Store::PutCoupon(const Coupon& c) {
    Statement st(db_,
                 "INSERT OR REPLACE INTO coupons(coupon_no, start_time, end_time, max_uses, msg_data,"
                 " gift1_type, gift1_obj, gift1_qty, gift2_type, gift2_obj, gift2_qty, gift3_type, gift3_obj, gift3_qty)"
                 " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    st.Bind(1, c.no).Bind(2, c.start).Bind(3, c.end).Bind(4, c.maxUses).Bind(5, c.mailText);
    BindGifts(st, 6, c.gifts);
    st.Run();
}

// The checks and the two inserts share one transaction, so the use is recorded if and only if the
// mail with the gifts is delivered. The early returns leave without Commit and roll back, with
// nothing written by then. `redeemed` is optional and is filled in only on success.
CouponOutcome Store::RedeemCoupon(std::int64_t userId, const std::string& couponNo, const std::string& now,
                                  Coupon* redeemed) {
    Transaction tx(db_);
    Coupon c;
    {
        Statement st(db_,
                     "SELECT coupon_no, start_time, end_time, max_uses, msg_data,"
                     " gift1_type, gift1_obj, gift1_qty, gift2_type, gift2_obj, gift2_qty, gift3_type, gift3_obj, gift3_qty"
                     " FROM coupons WHERE coupon_no = ?1");
        st.Bind(1, couponNo);
        if (!st.Step()) return CouponOutcome::Unknown;
        // The values follow the field order of Coupon and the column order of the query; a change
        // to one needs the same change in the others.
        c = Coupon{st.Text(0), st.Text(1), st.Text(2), static_cast<int>(st.Int(3)), st.Text(4), ReadGifts(st, 5)};
    }
    if (now < c.start) return CouponOutcome::NotYet;
    // The end is exclusive here too: a coupon redeemed exactly at its end time has expired.
    if (!(now < c.end)) return CouponOutcome::Expired;
    {
        Statement used(db_, "SELECT 1 FROM coupon_uses WHERE coupon_no = ?1 AND user_id = ?2");
        used.Bind(1, couponNo).Bind(2, userId);
        // Tested before the limit, so a user who already redeemed a coupon that has since run out
        // is told AlreadyUsed, not UsedUp.
        if (used.Step()) return CouponOutcome::AlreadyUsed;
    }
    // 0 means no limit and skips the count. With a limit of 2, the second user sees a count of 1
    // and passes; the third sees 2 and is refused.
    if (c.maxUses > 0) {
        Statement count(db_, "SELECT COUNT(*) FROM coupon_uses WHERE coupon_no = ?1");
        count.Bind(1, couponNo);
        if (count.Step() && count.Int(0) >= c.maxUses) return CouponOutcome::UsedUp;
    }
    Statement use(db_, "INSERT INTO coupon_uses(coupon_no, user_id, used) VALUES(?1, ?2, ?3)");
    use.Bind(1, couponNo).Bind(2, userId).Bind(3, now).Run();
    Mail m;
    m.type = 2;
    m.text = c.mailText;
    m.regDate = now;
    m.gifts = c.gifts;
    AddMail(userId, m);
    tx.Commit();
    if (redeemed) *redeemed = c;
    return CouponOutcome::Redeemed;
}

// Both values are stored on the invited account, while the badge is meant for the recommender's
// list. Calling it again replaces the recommender and raises the badge again. The recommender must
// be an existing account, or the foreign key makes this throw.
void Store::SetRecommendedBy(std::int64_t userId, std::int64_t recommender) {
    Statement st(db_, "UPDATE accounts SET recommended_by = ?2, recommend_badge = 1 WHERE user_id = ?1");
    st.Bind(1, userId).Bind(2, recommender).Run();
}

std::string Store::UserCodeOf(std::int64_t userId) {
    Statement st(db_, "SELECT user_code FROM accounts WHERE user_id = ?1");
    st.Bind(1, userId);
    return st.Step() ? st.Text(0) : std::string();
}

// Oldest account first. The subqueries fetch save parts 4 and 3; a part never saved gives NULL,
// which Text turns into an empty string. The badge is column 1 but the last field of Recommendee,
// hence the order in which the columns are read.
std::vector<Recommendee> Store::Recommendees(std::int64_t userId) {
    Statement st(db_,
                 "SELECT a.user_code, a.recommend_badge,"
                 " (SELECT data FROM save_parts p WHERE p.user_id = a.user_id AND p.data_type = 4),"
                 " (SELECT data FROM save_parts c WHERE c.user_id = a.user_id AND c.data_type = 3)"
                 " FROM accounts a WHERE a.recommended_by = ?1 ORDER BY a.user_id");
    st.Bind(1, userId);
    std::vector<Recommendee> out;
    while (st.Step()) out.push_back(Recommendee{st.Text(0), st.Text(2), st.Text(3), st.Int(1) != 0});
    return out;
}

int Store::CountNewRecommendees(std::int64_t userId) {
    Statement st(db_, "SELECT COUNT(*) FROM accounts WHERE recommended_by = ?1 AND recommend_badge = 1");
    st.Bind(1, userId);
    return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

// `userId` is the recommender: this clears the flag on the accounts that name this user, not on
// the user's own row. CountNewRecommendees returns 0 afterwards, until another account is
// recommended.
void Store::ClearRecommendBadges(std::int64_t userId) {
    Statement st(db_, "UPDATE accounts SET recommend_badge = 0 WHERE recommended_by = ?1");
    st.Bind(1, userId).Run();
}

}  // namespace devserver
