/*
 * Answers the game's page requests from a local store, over loopback HTTP or in process through
 * Answer. A POST goes from the transport's callback into the request log, then to Handle, which
 * applies an injected fault, and on to AnswerWith, which decodes the data field, runs the page's
 * handler from a static table and frames the encoded reply. mutex_ guards the store, log, faults
 * and issue notice while requests are served; stopMutex_ covers just the stop flag, so a delayed
 * reply sleeps without holding mutex_. Start opens and seeds the store, and calls that touch it
 * need that first.
 */
#include "devserver/DevServer.hpp"

#include "devserver/LoopbackHttp.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <string_view>


#include <nlohmann/json.hpp>

#include "platform/io/HttpClient.hpp"

namespace devserver {

namespace {

using J = nlohmann::ordered_json;

// A request value as text: strings as they are, numbers and flags as written.
std::string Str(const J& j, const char* key) {
    // find gives end() on a value that is not an object, so a stray list entry such as 5 reads as
    // empty text instead of throwing. A missing key and a null read the same way. dump turns 7
    // into "7" and true into "true".
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

J Fail(const std::string& errNo, const std::string& result = "0") {
    J r;
    r["result"] = result;
    r["err_no"] = errNo;
    return r;
}

J Ok() {
    J r;
    r["result"] = "1";
    return r;
}

// Puts "err_no" last.
J& Done(J& r, const std::string& errNo = "0") {
    r["err_no"] = errNo;
    return r;
}

// Eighteen digits is the cap because any such number fits a signed 64-bit value, so stoll cannot
// overflow. Signs, spaces and decimals are refused, so callers need no check for negative values.
std::optional<std::int64_t> ParseId(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(text);
}

bool ValidPlatform(const std::string& type, const std::string& id) {
    return (type == "1" || type == "2" || type == "3") && !id.empty() && id.size() <= 256;
}

// Compares dotted version texts part by part as numbers of any length (a character that is
// not a digit counts as 0).
int CompareVersions(const std::string& a, const std::string& b) {
    // Takes the part that starts at i and moves i behind its dot. Leading zeros are dropped, so
    // 007 becomes 7 and 0 becomes empty. A version that has run out of parts also yields empty
    // text, which makes 1.0 equal to 1.
    auto part = [](const std::string& s, std::size_t& i) {
        std::size_t end = std::min(s.find('.', i), s.size());
        std::string digits;
        for (std::size_t k = i; k < end; ++k)
            digits += std::isdigit(static_cast<unsigned char>(s[k])) ? s[k] : '0';
        i = end + 1;
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        return digits;
    };
    std::size_t i = 0, k = 0;
    while (i < a.size() || k < b.size()) {
        std::string x = part(a, i), y = part(b, k);
        // Without leading zeros the longer digit text is the larger number, and equal lengths
        // compare as text. For 1.10 against 1.9 the second parts are 10 and 9, two digits against
        // one, so the result is 1.
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        if (int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string FormDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // %41 gives 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits
            // behind it is kept as it stands by the last branch.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// An application/x-www-form-urlencoded body as its fields in arrival order.
std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t pos = 0;
    while (pos < body.size()) {
        // find returns npos after the last pair, and min turns that into the end of the body; pos
        // then lands one past it and ends the loop. a=1&&b yields a with 1 and b with an empty
        // value.
        std::size_t amp = std::min(body.find('&', pos), body.size());
        std::string_view pair = body.substr(pos, amp - pos);
        pos = amp + 1;
        if (pair.empty()) continue;
        std::size_t eq = std::min(pair.find('='), pair.size());
        fields.emplace_back(FormDecode(pair.substr(0, eq)), eq < pair.size() ? FormDecode(pair.substr(eq + 1)) : "");
    }
    return fields;
}

// The first field `name` of a form body, decoded, without reading the others out.
std::string FieldOfBody(std::string_view body, std::string_view name) {
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t amp = std::min(body.find('&', pos), body.size());
        std::string_view pair = body.substr(pos, amp - pos);
        pos = amp + 1;
        std::size_t eq = std::min(pair.find('='), pair.size());
        if (!pair.empty() && FormDecode(pair.substr(0, eq)) == name)
            return eq < pair.size() ? FormDecode(pair.substr(eq + 1)) : "";
    }
    return {};
}

std::vector<Gift> GiftsFrom(const J& list) {
    std::vector<Gift> gifts;
    if (!list.is_array()) return gifts;
    for (const J& g : list) {
        // The mail reply has exactly three gift entries, so a longer list is cut here. A gift
        // without an obj gets 0 below.
        if (gifts.size() == 3) break;
        gifts.push_back(Gift{Str(g, "type"), Str(g, "obj").empty() ? "0" : Str(g, "obj"), Str(g, "qty")});
    }
    return gifts;
}

J ConfigJson(const std::vector<ConfigRow>& rows) {
    J list = J::array();
    for (const ConfigRow& r : rows) {
        J e;
        e["type"] = std::to_string(r.type);
        e["value1"] = r.value1;
        e["value2"] = r.value2;
        e["start"] = r.start;
        e["end"] = r.end;
        list.push_back(std::move(e));
    }
    return list;
}

// What a recommender sees of a player: the chapter cleared and the character in use.
std::string ClearChapterOf(const std::string& progressJson) {
    // With exceptions off, parse returns a discarded value for bad or empty text, which fails
    // is_object, so a player without saved progress counts as chapter 0.
    auto j = J::parse(progressJson, nullptr, false);
    if (!j.is_object()) return "0";
    std::string v = Str(j, "_iFinalClearChapter");
    return v.empty() ? "0" : v;
}

std::string CharacterInUse(const std::string& characterJson) {
    auto j = J::parse(characterJson, nullptr, false);
    if (!j.is_object()) return "";
    auto list = j.find("_listChar");
    if (list == j.end() || !list->is_array()) return "";
    // The first entry whose _bUse is a true boolean wins; a number or text in that field does not
    // count, and no match gives empty text.
    for (const J& c : *list) {
        auto use = c.find("_bUse");
        if (use != c.end() && use->is_boolean() && use->get<bool>()) return Str(c, "_strNo");
    }
    return "";
}

constexpr int kMailPage = 20;

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseFormBody(std::string_view body) { return ParseForm(body); }

Server::Server(Options options) : options_(std::move(options)) {
    // A table the codec refuses leaves codec_ null; Start checks for that and asks again to get
    // the reason.
    codec_ = qm::Base64Codec::Create(options_.settings.base64CodeTable);
    // A seed of 0 asks for a random one; another value gives NewUserCode the same draws on each
    // run.
    std::uint32_t seed = options_.seed ? options_.seed : std::random_device{}();
    random_.seed(seed);
}

// Stop has to finish before the members go, because the transport's callback captures this.
Server::~Server() { Stop(); }

std::string Server::Now() const {
    if (options_.now) return options_.now();
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // UTC in a fixed-width form, so stamps compare in time order as plain text. options_.now
    // replaces this clock entirely.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string Server::NewUserCode() {
    static constexpr char kSymbols[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Draws again until the store does not know the code. The sign-up handler runs with mutex_
    // held from this check until the account is created, so no second sign-up can take the code in
    // between.
    for (;;) {
        std::string code;
        for (int i = 0; i < 8; ++i) code += kSymbols[random_() % (sizeof kSymbols - 1)];
        if (!store_->UserCodeTaken(code)) return code;
    }
}

std::string Server::baseUrl() const {
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: ::1 becomes
    // [::1].
    std::string host = options_.bindHost.find(':') != std::string::npos ? "[" + options_.bindHost + "]" : options_.bindHost;
    return "http://" + host + ":" + std::to_string(port_) + "/";
}

void Server::Seed() {
    // A seeded store is left alone, so rows changed since then are not put back to the settings'
    // values.
    if (store_->seeded()) return;
    auto dev = J::parse(options_.settings.devserverJson, nullptr, false);
    if (dev.is_object()) {
        if (auto rows = dev.find("config_data"); rows != dev.end() && rows->is_array())
            for (const J& r : *rows) {
                auto type = ParseId(Str(r, "type"));
                if (type) store_->PutConfigRow(ConfigRow{static_cast<int>(*type), Str(r, "value1"), Str(r, "value2"), Str(r, "start"), Str(r, "end")});
            }
        if (auto list = dev.find("coupons"); list != dev.end() && list->is_array())
            for (const J& c : *list) {
                // max_uses falls back to 0 when it is missing or not a plain number. An entry that
                // is no object makes value() below throw, which Start reports as a seeding
                // failure.
                auto maxUses = ParseId(Str(c, "max_uses"));
                store_->PutCoupon(Coupon{Str(c, "coupon_no"), Str(c, "start"), Str(c, "end"),
                                         maxUses ? static_cast<int>(*maxUses) : 0, Str(c, "msg_data"),
                                         GiftsFrom(c.value("gifts", J::array()))});
            }
        if (auto list = dev.find("notices"); list != dev.end() && list->is_array())
            for (const J& n : *list)
                store_->AddNotice(Notice{0, Str(n, "notify_url"), Str(n, "lang_code"), Str(n, "start"), Str(n, "end")});
    }
    // Marked last, so an exception part way leaves the store unmarked.
    store_->MarkSeeded();
}

// Can be called again after Stop: the store stays open in between, so only the first call opens
// and seeds it. error may be null when the caller does not want the reason.
bool Server::Start(int port, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (running()) return fail("already running");
    if (!codec_) {
        std::string why;
        qm::Base64Codec::Create(options_.settings.base64CodeTable, &why);
        return fail(why);
    }
    if (!platform::IsLoopbackHost(options_.bindHost) || options_.bindHost == "localhost")
        return fail("the development server binds loopback addresses only (127.x.y.z or ::1), not \"" +
                    options_.bindHost + "\"");
    if (!store_) {
        std::string why;
        store_ = Store::Open(options_.database, &why);
        if (!store_) return fail(why);
        try {
            Seed();
        } catch (const std::exception& e) {
            return fail(std::string("seeding the database: ") + e.what());
        }
    }
    {
        std::lock_guard lock(stopMutex_);
        // Cleared before requests can arrive; left set by an earlier Stop, it would turn a Delay
        // fault into a 503 at once.
        stopping_ = false;
    }
    // Shifting by 20 multiplies by 1048576, so a limit of 8 becomes 8388608 bytes. Zero and
    // negative settings count as 1.
    const std::size_t maxBody = static_cast<std::size_t>(std::max(1, options_.maxRequestMegabytes)) << 20;
    auto answer = [this](HttpRequest req) -> HttpAnswer {
        // The page is what follows the last slash, so a request may carry a folder prefix. With no
        // slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
        const std::string page = req.path.substr(req.path.rfind('/') + 1);
        if (req.method == "GET") {
            if (page != "8_set_review.php") return {404, "text/plain", "no such page"};
            auto id = ParseId(FieldOfBody(req.query, "user_id"));
            std::lock_guard lock(mutex_);
            // The page returned is the same for an unknown or missing user_id; only a known
            // account gets a review recorded.
            if (id && store_->FindAccount(*id)) store_->RecordReview(*id);
            return {200, "text/html", "<html><body>Thank you for your review.</body></html>"};
        }
        if (req.method != "POST") return {405, "text/plain", "POST or GET"};
        std::string body = std::move(req.body);
        // data and size have to be copied out before body is moved into the log entry.
        std::string data = FieldOfBody(body, "data");
        std::string size = FieldOfBody(body, "size");
        // Decoded here only for the log; AnswerWith decodes again and decides on the refusal.
        // Unreadable data is logged with empty json text.
        auto decoded = codec_->Decode(data);
        // The log keeps the body as it came; its fields are read out only when asked for.
        Keep(KeptRequest{page, std::move(body), decoded.ok() ? std::move(decoded.text) : std::string()});
        HttpAnswer out;
        Handle(page, data, size, out.status, out.body);
        out.contentType = out.status == 200 ? "text/plain; charset=utf-8" : "text/plain";
        return out;
    };
    HttpLimits limits;
    limits.maxBody = maxBody;
    limits.requestSeconds = std::max(1, options_.requestSeconds);
    http_ = std::make_unique<LoopbackHttp>(limits, answer);
    std::string why;
    if (!http_->Start(options_.bindHost, port, &why)) {
        http_.reset();
        return fail(why);
    }
    port_ = http_->port();
    return true;
}

void Server::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        // Set and signalled before the transport stops, so a handler sleeping in WaitOrStop wakes
        // now and answers 503 instead of sleeping out its delay.
        stopping_ = true;
    }
    stopWake_.notify_all();
    if (http_) http_->Stop();
    http_.reset();
    if (store_) {
        // Taken only after the transport has been stopped: handlers need mutex_ too, and holding
        // it across http_->Stop could leave both sides waiting for each other. A second Stop finds
        // no transport and just checkpoints again.
        std::lock_guard lock(mutex_);
        store_->Checkpoint();
    }
}

bool Server::WaitOrStop(int ms) {
    std::unique_lock lock(stopMutex_);
    // wait_for returns the predicate's value, so the result is true when the full time has passed
    // and false when stopping. The predicate also covers a stop that came before the wait and
    // wake-ups without a cause.
    return !stopWake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
}

std::optional<Fault> Server::TakeFault(const std::string& page) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(page);
    if (it == faults_.end()) return std::nullopt;
    // Copied before the count goes down, as the last use erases the entry. A fault with times 2
    // serves two requests and is gone; a negative count is not lowered and stays until cleared or
    // replaced.
    Fault f = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return f;
}

void Server::InjectFault(const std::string& page, Fault fault) {
    std::lock_guard lock(mutex_);
    // Zero uses means nothing to inject, and a fault already set for the page stays. Otherwise the
    // new fault replaces the old one.
    if (fault.times == 0) return;
    faults_[page] = std::move(fault);
}

void Server::ClearFault(const std::string& page) {
    std::lock_guard lock(mutex_);
    faults_.erase(page);
}

void Server::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void Server::Keep(KeptRequest request) {
    // What the entry really holds: its strings' buffers and the entry itself.
    auto bytesOf = [](const KeptRequest& r) {
        return sizeof(KeptRequest) + r.page.capacity() + r.body.capacity() + r.json.capacity();
    };
    std::lock_guard lock(mutex_);
    // Counted by page name for the pages seen so far, and a bounded number of new names.
    if (auto it = counts_.find(request.page); it != counts_.end())
        ++it->second;
    else if (counts_.size() < 256)
        counts_.emplace(request.page, 1);
    logBytes_ += bytesOf(request);
    log_.push_back(std::move(request));
    // The oldest entries go first until both limits hold. One request larger than keptRequestBytes
    // removes itself as well and leaves the log empty, while its page count stays.
    while (!log_.empty() && (log_.size() > options_.keptRequests || logBytes_ > options_.keptRequestBytes)) {
        logBytes_ -= bytesOf(log_.front());
        log_.pop_front();
    }
}

std::vector<ReceivedRequest> Server::requests() const {
    std::lock_guard lock(mutex_);
    std::vector<ReceivedRequest> out;
    out.reserve(log_.size());
    for (const KeptRequest& r : log_) out.push_back({r.page, ParseForm(r.body), r.json});
    return out;
}

int Server::RequestCount(const std::string& page) const {
    std::lock_guard lock(mutex_);
    // Counts are not lowered when the log drops an entry. Once 256 different names are counted,
    // further new names are not added and give 0 here.
    auto it = counts_.find(page);
    return it == counts_.end() ? 0 : it->second;
}

void Server::ClearRequests() {
    std::lock_guard lock(mutex_);
    log_.clear();
    logBytes_ = 0;
    counts_.clear();
}

void Server::SetIssue(Issue issue) {
    std::lock_guard lock(mutex_);
    issue_ = std::move(issue);
}

std::int64_t Server::AddMail(std::int64_t userId, Mail mail) {
    std::lock_guard lock(mutex_);
    if (mail.regDate.empty()) mail.regDate = Now();
    return store_->AddMail(userId, mail);
}

void Server::PutCoupon(Coupon coupon) {
    std::lock_guard lock(mutex_);
    store_->PutCoupon(coupon);
}

std::int64_t Server::AddNotice(Notice notice) {
    std::lock_guard lock(mutex_);
    return store_->AddNotice(notice);
}

void Server::PutConfigRow(ConfigRow row) {
    std::lock_guard lock(mutex_);
    store_->PutConfigRow(row);
}

void Server::WithStore(const std::function<void(Store&)>& fn) {
    // Requests wait until fn returns, as their handlers need the same mutex_. fn may use the
    // reference only during the call, because outside it nothing keeps requests away from the
    // store.
    std::lock_guard lock(mutex_);
    fn(*store_);
}

void Server::Handle(const std::string& page, const std::string& data, const std::string& size, int& status,
                    std::string& body) {
    // TakeFault uses up one count even if the page turns out to be unknown. It releases mutex_ on
    // return, so the delay below sleeps without it.
    std::optional<Fault> fault = TakeFault(page);
    if (fault && fault->kind == Fault::Kind::Delay) {
        if (!WaitOrStop(fault->delayMs)) {
            status = 503;
            body = "stopping";
            return;
        }
        // Cleared so that the request goes on to a normal answer after its delay.
        fault.reset();
    }
    // This kind and RawReply answer without reaching the page handler, so the store stays as it
    // was.
    if (fault && fault->kind == Fault::Kind::HttpStatus) {
        status = fault->status;
        body = fault->body;
        return;
    }
    if (fault && fault->kind == Fault::Kind::RawReply) {
        status = 200;
        body = fault->body;
        return;
    }
    std::string answer =
        AnswerWith(page, data, size, fault && fault->kind == Fault::Kind::Result ? &*fault : nullptr);
    // AnswerWith returns empty text just for an unknown page; a refusal still comes with a frame
    // around it.
    if (answer.empty()) {
        status = 404;
        body = "no such page";
        return;
    }
    status = 200;
    body = answer;
    // The handler has already run and its changes stand; only the frame is altered. A data text of
    // 40 characters is announced as 41.
    if (fault && fault->kind == Fault::Kind::BrokenFraming) {
        auto frame = qm::ServerReplyFrame::Unframe(answer);
        body = "ret=1,size=" + std::to_string(frame.data.size() + 1) + ",data=" + frame.data;
    }
}

std::string Server::Answer(const std::string& page, const std::string& data, const std::string& size) {
    // Injected faults and the request log are left out on this route.
    return AnswerWith(page, data, size, nullptr);
}

struct Server::PageTable {
    // Plain function pointers, so handlers can capture nothing and reach their state through the
    // Server argument. less<> lets IsPage look up a string_view without building a string.
    std::map<std::string, J (*)(Server&, const J&), std::less<>> pages;
};

const Server::PageTable& Server::Pages() {
    // A request that carries user_id (and user_code): the account, or the refusal.
    struct Auth {
        std::optional<Account> account;
        J refusal;
    };
    // Static, so the captureless handlers can call it. An unknown or malformed user_id is refused
    // with 11, a user_code that does not match with 1, and a handler goes on only when account is
    // set. The three save-data pages are the ones that ask for the code.
    static const auto auth = [](Server& s, const J& req, bool withCode) {
        Auth a;
        auto id = ParseId(Str(req, "user_id"));
        if (id) a.account = s.store_->FindAccount(*id);
        if (!a.account) {
            a.refusal = Fail("11");
            return a;
        }
        if (withCode && Str(req, "user_code") != a.account->userCode) {
            a.account.reset();
            a.refusal = Fail("1");
        }
        return a;
    };

    // Built once on first use and shared by all Server objects, so no entry may hold the state of
    // one of them. AnswerWith holds mutex_ while a handler runs, which is why handlers use store_
    // and issue_ without locking.
    static const PageTable table{{
        {"1_issue.php",
         [](Server& s, const J&) {
             // With no notice set the reply is result 101 with err_no 0, and the button and url
             // fields are left out.
             if (!s.issue_.on) {
                 J r;
                 r["result"] = "101";
                 return Done(r);
             }
             J r = Ok();
             r["btn_ok"] = s.issue_.btnOk;
             r["btn_game"] = s.issue_.btnGame;
             r["url"] = s.issue_.url;
             return Done(r);
         }},
        {"1_update.php",
         [](Server& s, const J& req) {
             // The settings are parsed on each request. Text that does not parse becomes an empty
             // object, so no version is required and the links come out empty.
             auto dev = J::parse(s.options_.settings.devserverJson, nullptr, false);
             if (!dev.is_object()) dev = J::object();
             std::string required = Str(dev, "required_version");
             // 1.9 against a required 1.10 compares lower and gets result 102 with the app_url. An
             // empty required_version turns nobody away.
             if (!required.empty() && CompareVersions(Str(req, "app_version"), required) < 0) {
                 J r;
                 r["result"] = "102";
                 r["app_url"] = Str(dev, "app_url");
                 return Done(r, "98");
             }
             std::string gameSvr = Str(dev, "game_svr");
             if (gameSvr.empty()) gameSvr = s.baseUrl();
             J r = Ok();
             r["game_svr"] = gameSvr;
             r["new_version"] = Str(dev, "new_version");
             r["new_url"] = Str(dev, "new_url");
             r["terms_url"] = Str(dev, "terms_url");
             r["privacy_url"] = Str(dev, "privacy_url");
             r["app_type"] = "1";
             r["app_url"] = Str(dev, "app_url");
             return Done(r);
         }},
        {"2_search.php",
         [](Server& s, const J& req) {
             std::string type = Str(req, "platform_type"), id = Str(req, "platform_id");
             if (!ValidPlatform(type, id)) return Fail("17");
             auto user = s.store_->FindUserByPlatform(type, id);
             // An unknown platform account is an answer and not an error here: result 10 with
             // err_no 0, where a malformed type or id goes through Fail.
             if (!user) {
                 J r;
                 r["result"] = "10";
                 return Done(r);
             }
             J r = Ok();
             r["user_id"] = std::to_string(*user);
             return Done(r);
         }},
        {"2_signup.php",
         [](Server& s, const J& req) {
             std::string type = Str(req, "platform_type"), id = Str(req, "platform_id");
             if (!ValidPlatform(type, id)) return Fail("17");
             if (s.store_->FindUserByPlatform(type, id)) return Fail("12");
             // One stamp serves both the account and its welcome mail. The two refusals come
             // before it, so a repeated sign-up creates nothing.
             std::string now = s.Now();
             Account a = s.store_->CreateAccount(type, id, s.NewUserCode(), Str(req, "lang_code"), now);
             auto dev = J::parse(s.options_.settings.devserverJson, nullptr, false);
             if (dev.is_object())
                 if (auto welcome = dev.find("welcome_mail"); welcome != dev.end() && welcome->is_object()) {
                     Mail m;
                     m.text = Str(*welcome, "msg_data");
                     m.regDate = now;
                     m.gifts = GiftsFrom(welcome->value("gifts", J::array()));
                     s.store_->AddMail(a.userId, m);
                 }
             J r = Ok();
             r["user_id"] = std::to_string(a.userId);
             r["user_code"] = a.userCode;
             return Done(r);
         }},
        {"3_app_login.php",
         [](Server& s, const J& req) {
             auto id = ParseId(Str(req, "user_id"));
             auto account = id ? s.store_->FindAccount(*id) : std::nullopt;
             if (!account) return Fail("11");
             std::string now = s.Now();
             s.store_->RecordLogin(account->userId, Str(req, "device_id"), Str(req, "lang_code"), Str(req, "app_version"), now);
             auto dev = J::parse(s.options_.settings.devserverJson, nullptr, false);
             J apps = J::array();
             if (dev.is_object())
                 if (auto list = dev.find("app_info_all"); list != dev.end() && list->is_array())
                     for (const J& e : *list) {
                         J a;
                         a["app_store"] = Str(e, "app_store");
                         a["app_version"] = Str(e, "app_version");
                         a["app_type"] = Str(e, "app_type");
                         apps.push_back(std::move(a));
                     }
             J r = Ok();
             r["user_code"] = account->userCode;
             r["push_game"] = account->pushGame;
             r["push_marketing"] = account->pushMarketing;
             r["app_info_all"] = std::move(apps);
             r["config_data"] = ConfigJson(s.store_->ConfigRows());
             r["datetime"] = now;
             return Done(r);
         }},
        {"4_notify.php",
         [](Server& s, const J& req) {
             J list = J::array();
             for (const Notice& n : s.store_->ActiveNotices(Str(req, "lang_code"), s.Now())) {
                 J e;
                 e["notify_no"] = std::to_string(n.no);
                 e["notify_url"] = n.url;
                 list.push_back(std::move(e));
             }
             J r = Ok();
             r["notify"] = std::move(list);
             return Done(r);
         }},
        {"5_chk_gamedata.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, true);
             if (!a.account) return a.refusal;
             J list = J::array();
             for (const SavePart& p : s.store_->PartVersions(a.account->userId)) {
                 J e;
                 e["data_type"] = std::to_string(p.type);
                 e["data_version"] = std::to_string(p.version);
                 list.push_back(std::move(e));
             }
             J r = Ok();
             r["game_data"] = std::move(list);
             return Done(r);
         }},
        {"5_get_gamedata.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, true);
             if (!a.account) return a.refusal;
             auto type = ParseId(Str(req, "data_type"));
             // ParseId gives no negative numbers, so this check alone keeps the cast within 0 to
             // kSaveParts - 1.
             if (!type || *type >= Store::kSaveParts) return Fail("42");
             SavePart p = s.store_->GetPart(a.account->userId, static_cast<int>(*type));
             J r = Ok();
             r["data_type"] = std::to_string(p.type);
             r["data_version"] = std::to_string(p.version);
             r["game_data"] = p.data;
             return Done(r);
         }},
        {"5_set_gamedata.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, true);
             if (!a.account) return a.refusal;
             auto list = req.find("game_data");
             if (list == req.end() || !list->is_array()) return Fail("42");
             // Collected first and written in one SetParts call, so a bad third entry means the
             // first two are not stored either. The version 0 given to each part is a filler; the
             // reply takes its versions from what SetParts returns.
             std::vector<SavePart> parts;
             for (const J& e : *list) {
                 auto type = ParseId(Str(e, "type"));
                 // data may be JSON inside a string or an object written out directly, since Str
                 // dumps the latter to text.
                 std::string data = Str(e, "data");
                 // A part is a JSON object; anything else would be unreadable on download.
                 if (!type || *type >= Store::kSaveParts || !J::parse(data, nullptr, false).is_object())
                     return Fail("42");
                 parts.push_back(SavePart{static_cast<int>(*type), 0, std::move(data)});
             }
             J versions = J::array();
             for (const SavePart& p : s.store_->SetParts(a.account->userId, parts, s.Now())) {
                 J e;
                 e["type"] = std::to_string(p.type);
                 e["version"] = std::to_string(p.version);
                 versions.push_back(std::move(e));
             }
             J r = Ok();
             r["game_data"] = std::move(versions);
             return Done(r);
         }},
        {"7_assign.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             std::string type = Str(req, "platform_type"), id = Str(req, "platform_id");
             if (!ValidPlatform(type, id)) return Fail("17");
             auto owner = s.store_->FindUserByPlatform(type, id);
             // Linking again to the same account goes through. A platform account that belongs to
             // another player gives result 100 and stays where it is.
             if (owner && *owner != a.account->userId) {
                 J r;
                 r["result"] = "100";
                 return Done(r);
             }
             s.store_->LinkPlatform(a.account->userId, type, id);
             J r = Ok();
             return Done(r);
         }},
        {"7_push_info.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             s.store_->SetPush(a.account->userId, Str(req, "push_id"), Str(req, "push_type"));
             J r = Ok();
             return Done(r);
         }},
        {"7_set_alarm.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             // Only the exact text 0 switches a flag off; a missing field counts as 1.
             auto flag = [](const std::string& v) { return v == "0" ? std::string("0") : std::string("1"); };
             s.store_->SetAlarm(a.account->userId, flag(Str(req, "push_game")), flag(Str(req, "push_marketing")));
             J r = Ok();
             return Done(r);
         }},
        {"7_set_language.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             s.store_->SetLanguage(a.account->userId, Str(req, "lang_code"));
             J r = Ok();
             return Done(r);
         }},
        {"7_get_config.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             J r = Ok();
             r["config_data"] = ConfigJson(s.store_->ConfigRows());
             return Done(r);
         }},
        {"7_get_time.php",
         [](Server& s, const J&) {
             J r = Ok();
             r["datetime"] = s.Now();
             return Done(r);
         }},
        {"8_set_coupon.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             std::string no = Str(req, "coupon_no");
             // Length, 1 to 32, and characters are checked before the store sees the code. The
             // lambda takes unsigned char because isalnum is undefined for most negative values.
             bool wellFormed = !no.empty() && no.size() <= 32 &&
                               std::all_of(no.begin(), no.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
             if (!wellFormed) return Fail("407");
             switch (s.store_->RedeemCoupon(a.account->userId, no, s.Now(), nullptr)) {
                 case CouponOutcome::Redeemed: {
                     J r = Ok();
                     return Done(r);
                 }
                 case CouponOutcome::Unknown: return Fail("401");
                 case CouponOutcome::AlreadyUsed: return Fail("402");
                 case CouponOutcome::Expired: return Fail("403");
                 case CouponOutcome::NotYet: return Fail("404");
                 case CouponOutcome::UsedUp: return Fail("406");
             }
             return Fail("95");
         }},
        {"9_list_mail.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             auto from = ParseId(Str(req, "msg_no"));
             if (!from) return Fail("101");
             // total is counted without regard to msg_no, while the list holds at most 20 mails. A
             // count of 0 is refused with 203 instead of answered with an empty list.
             int total = s.store_->CountMail(a.account->userId);
             if (total == 0) return Fail("203");
             J list = J::array();
             std::vector<std::int64_t> seen;
             for (const Mail& m : s.store_->ListMail(a.account->userId, *from, kMailPage)) {
                 J e;
                 e["msg_no"] = std::to_string(m.no);
                 e["msg_new"] = m.isNew ? "1" : "0";
                 e["msg_type"] = std::to_string(m.type);
                 e["msg_data"] = m.text;
                 e["reg_date"] = m.regDate;
                 // `gift` is the number of a main gift the client grants besides the entries;
                 // this server keeps every gift in the three entries.
                 e["gift"] = "0";
                 e["gift_type"] = "0";
                 // The reply always has gift1 to gift3; entries the mail does not fill come from a
                 // default Gift.
                 for (std::size_t i = 0; i < 3; ++i) {
                     Gift g = i < m.gifts.size() ? m.gifts[i] : Gift{};
                     std::string n = std::to_string(i + 1);
                     e["gift" + n + "_type"] = g.type;
                     e["gift" + n + "_obj"] = g.obj;
                     e["gift" + n + "_qty"] = g.qty;
                 }
                 seen.push_back(m.no);
                 list.push_back(std::move(e));
             }
             // Marked after the list is built, so marking cannot change the msg_new values in this
             // same reply. Only the mails listed here are marked.
             s.store_->MarkMailSeen(a.account->userId, seen);
             J r = Ok();
             r["total_cnt"] = std::to_string(total);
             r["mail"] = std::move(list);
             return Done(r);
         }},
        {"9_del_mail.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             auto no = ParseId(Str(req, "msg_no"));
             if (!no || !s.store_->ReceiveMail(a.account->userId, *no)) return Fail("504");
             J r = Ok();
             return Done(r);
         }},
        {"9_new_mail.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             J r = Ok();
             r["new_mail"] = s.store_->HasNewMail(a.account->userId) ? "1" : "0";
             r["new_recommendee_count"] = std::to_string(s.store_->CountNewRecommendees(a.account->userId));
             return Done(r);
         }},
        {"10_input_recommend.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             // The checks run in a fixed order: unknown code, own code, already recommended. An
             // account that has a recommender keeps it.
             auto recommender = s.store_->FindUserByCode(Str(req, "recommend_code"));
             if (!recommender) return Fail("501");
             if (*recommender == a.account->userId) return Fail("502");
             if (a.account->recommendedBy) return Fail("503");
             s.store_->SetRecommendedBy(a.account->userId, *recommender);
             J r = Ok();
             return Done(r);
         }},
        {"10_recommend_popup.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             J list = J::array();
             for (const Recommendee& p : s.store_->Recommendees(a.account->userId)) {
                 J e;
                 e["user_code"] = p.userCode;
                 e["chapter"] = ClearChapterOf(p.progressJson);
                 e["badge"] = p.badge ? "1" : "0";
                 e["base_character"] = CharacterInUse(p.characterJson);
                 list.push_back(std::move(e));
             }
             J r = Ok();
             // The friend's code this player entered (none yet: empty), not the player's own.
             r["recommend_code"] = a.account->recommendedBy ? s.store_->UserCodeOf(*a.account->recommendedBy) : "";
             r["recommendee_list"] = std::move(list);
             return Done(r);
         }},
        {"10_recommend_closepopup.php",
         [](Server& s, const J& req) {
             Auth a = auth(s, req, false);
             if (!a.account) return a.refusal;
             s.store_->ClearRecommendBadges(a.account->userId);
             J r = Ok();
             return Done(r);
         }},
    }};
    return table;
}

bool Server::IsPage(std::string_view page) { return Pages().pages.count(page) > 0; }

std::string Server::AnswerWith(const std::string& page, const std::string& data, const std::string& size,
                               const Fault* chosen) {
    const auto& pages = Pages().pages;
    auto it = pages.find(page);
    if (it == pages.end()) return {};

    J reply;
    auto decoded = codec_->Decode(data);
    J request;
    // size must be the exact decimal length of the encoded data: 24 characters need 24, and 024 is
    // refused. This test comes before the injected result, so an unreadable request gets 101 even
    // with a Result fault set.
    bool readable = decoded.ok() && std::to_string(data.size()) == size;
    if (readable) {
        request = J::parse(decoded.text, nullptr, false);
        readable = request.is_object();
    }
    if (!readable) {
        reply = Fail("101");
    } else if (chosen && chosen->result != "1") {
        reply = Fail(chosen->errNo, chosen->result);
    } else {
        // Held for the whole handler, so its reads and writes of the store are not mixed with
        // those of another request.
        std::lock_guard lock(mutex_);
        try {
            reply = it->second(*this, request);
        } catch (const std::exception&) {
            reply = Fail("95");
        }
        // An injected result of 1 lets the handler do its work and changes just err_no.
        if (chosen) reply["err_no"] = chosen->errNo;
    }
    // replace swaps invalid UTF-8 for the replacement character; by default dump throws on it, and
    // this line is outside the try. The frame's first value is 1 for refusals too.
    return qm::ServerReplyFrame::Frame("1", codec_->Encode(reply.dump(-1, ' ', false, J::error_handler_t::replace)));
}

}  // namespace devserver
