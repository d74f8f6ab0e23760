#pragma once
// quenmark-devserver: a stand-in for the game server, for development and tests. It answers
// every page of the game-server client over HTTP on a loopback address, keeps its data in
// SQLite, and can be told to misbehave on a page (delays, HTTP errors, broken framing,
// chosen results) so the client's failure paths can be exercised.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devserver/DevStore.hpp"
#include "foundation/ServerTextEncoding.hpp"

namespace devserver {

class LoopbackHttp;

// An application/x-www-form-urlencoded body as its fields, decoded, in arrival order.
std::vector<std::pair<std::string, std::string>> ParseFormBody(std::string_view body);

// What a page does instead of, or before, answering normally.
struct Fault {
    enum class Kind {
        Delay,          // wait `delayMs`, then answer normally
        HttpStatus,     // answer with `status` and `body`, no framing
        BrokenFraming,  // a framed reply whose size is one more than its data
        RawReply,       // exactly `body`, status 200
        Result,         // the reply JSON {"result": result, "err_no": errNo}; with result "1"
                        // the page does its work first and only the error number changes
    };
    Kind kind = Kind::Delay;
    int delayMs = 0;
    int status = 500;
    std::string body;
    std::string result = "0";
    std::string errNo = "0";
    int times = -1;  // how many requests it applies to; -1 until cleared

    static Fault Delay(int ms) { return Fault{Kind::Delay, ms}; }
    static Fault Status(int status) { return Fault{Kind::HttpStatus, 0, status, "server error"}; }
    static Fault Framing() { return Fault{Kind::BrokenFraming}; }
    static Fault Raw(std::string body) { return Fault{Kind::RawReply, 0, 200, std::move(body)}; }
    static Fault Reply(std::string result, std::string errNo) {
        Fault f{Kind::Result};
        f.result = std::move(result);
        f.errNo = std::move(errNo);
        return f;
    }
    Fault& Times(int n) {
        times = n;
        return *this;
    }
};

// One request as the server received it.
struct ReceivedRequest {
    std::string page;
    std::vector<std::pair<std::string, std::string>> form;  // the fields in arrival order
    std::string json;  // the decoded "data" ("" when it did not decode)
};

struct Options {
    std::filesystem::path database = ":memory:";
    std::string bindHost = "127.0.0.1";  // loopback only
    qm::ServerSettings settings;         // code table, and the "devserver" section
    // The server's clock as "yyyy-MM-dd HH:mm:ss" (UTC from the system clock when empty).
    std::function<std::string()> now;
    std::uint32_t seed = 0;  // of the user codes; 0 takes one from the system
    // The largest request body taken; a bigger one is answered 413 unread. An upload of a
    // large account is some hundreds of kilobytes.
    int maxRequestMegabytes = 16;
    // How long one request may take to arrive whole, from its connection on; a client that
    // sends more slowly is answered 408. Slow clients hold no thread meanwhile.
    int requestSeconds = 10;
    // What requests() keeps: the latest requests, at most this many and this many bytes of
    // memory (the request bodies as they came, and their decoded JSON). RequestCount counts every request all the same.
    std::size_t keptRequests = 1000;
    std::size_t keptRequestBytes = 32u << 20;
};

// Status of an issue (service notice) that ISSUE reports.
struct Issue {
    bool on = false;
    std::string btnOk = "1";
    std::string btnGame = "0";
    std::string url;
};

class Server {
public:
    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the database (seeding a new one), binds the loopback address (port 0: any free
    // port; a port in use is an error) and serves on a thread of its own, listening when it
    // returns.
    bool Start(int port = 0, std::string* error = nullptr);
    void Stop();
    bool running() const { return http_ != nullptr; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/": the API address and, unless the settings name another,
    // the game-server address.
    std::string baseUrl() const;

    // ---- faults
    void InjectFault(const std::string& page, Fault fault);
    void ClearFault(const std::string& page);
    void ClearFaults();

    // ---- what arrived
    std::vector<ReceivedRequest> requests() const;
    int RequestCount(const std::string& page) const;
    void ClearRequests();

    // ---- data set-up for tests and tools
    void SetIssue(Issue issue);
    std::int64_t AddMail(std::int64_t userId, Mail mail);
    void PutCoupon(Coupon coupon);
    std::int64_t AddNotice(Notice notice);
    void PutConfigRow(ConfigRow row);
    // Runs `fn` on the store under the server's lock.
    void WithStore(const std::function<void(Store&)>& fn);

    // The answer to one request (the form fields of a POST) as the body to send, without
    // faults; empty for an unknown page.
    std::string Answer(const std::string& page, const std::string& data, const std::string& size);
    // Whether the server answers `page` ("1_login.php").
    static bool IsPage(std::string_view page);

private:
    struct PageTable;
    static const PageTable& Pages();
    std::string AnswerWith(const std::string& page, const std::string& data, const std::string& size,
                           const Fault* chosen);
    void Handle(const std::string& page, const std::string& data, const std::string& size, int& status,
                std::string& body);
    std::optional<Fault> TakeFault(const std::string& page);
    // A request as the log keeps it: the body as it came (its fields are read out on asking).
    struct KeptRequest {
        std::string page;
        std::string body;
        std::string json;
    };
    void Keep(KeptRequest request);
    bool WaitOrStop(int ms);
    std::string Now() const;
    std::string NewUserCode();
    void Seed();

    Options options_;
    std::optional<qm::Base64Codec> codec_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<LoopbackHttp> http_;
    int port_ = 0;

    mutable std::mutex mutex_;  // the store, the faults, the log, the issue
    std::map<std::string, Fault> faults_;
    std::deque<KeptRequest> log_;
    std::size_t logBytes_ = 0;
    std::map<std::string, int, std::less<>> counts_;
    Issue issue_;
    std::mt19937 random_;

    std::mutex stopMutex_;
    std::condition_variable stopWake_;
    bool stopping_ = false;
};

}  // namespace devserver
