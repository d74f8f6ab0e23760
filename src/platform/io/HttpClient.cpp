/*
 * Posts forms over HTTP and hands the replies to callbacks on the main thread. PostForm queues a
 * job and keeps its completion under an id; a single worker thread takes the jobs in order, runs
 * Exchange and adds the response to `done`. Poll, or the FrameStart phase in a World, moves
 * finished replies out and runs their completions. The queues are shared under a mutex, while ids,
 * completions and post frames stay with the main thread. PostFormNow runs the same Exchange on the
 * caller's thread and blocks until it ends.
 */
#include "platform/io/HttpClient.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace platform {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// An escaped byte takes three characters instead of one, hence 2 more for each: "a b" gives 3 + 2
// = 5, the length of "a%20b".
std::size_t EncodedSize(std::string_view text) {
    std::size_t n = text.size();
    for (unsigned char c : text) n += IsUnreserved(c) ? 0 : 2;
    return n;
}

// Writes the percent-encoded text at `o`, which has room for EncodedSize(text) characters.
char* WriteEncoded(char* o, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            *o++ = static_cast<char>(c);
        } else {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 15];
        }
    }
    return o;
}

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

HttpResponse Failure(std::string error) {
    HttpResponse r;
    r.result = HttpResult::ConnectionError;
    r.error = std::move(error);
    return r;
}

}  // namespace

// Measures first, then writes into a string of exactly that size. Each field counts its name, '=',
// its value and one '&', and the last '&' is taken off again: a=1 and b="x y" give 4 + 8 - 1 = 11,
// for "a=1&b=x%20y". WriteEncoded does no bounds check, so the sum here must match what the second
// loop writes.
std::string HttpForm::Encode() const {
    std::size_t size = 0;
    for (const auto& [name, value] : fields_) size += EncodedSize(name) + 1 + EncodedSize(value) + 1;
    std::string out(size ? size - 1 : 0, '\0');
    char* o = out.data();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i) *o++ = '&';
        o = WriteEncoded(o, fields_[i].first);
        *o++ = '=';
        o = WriteEncoded(o, fields_[i].second);
    }
    return out;
}

// Splits an address into scheme, host, port and path. On failure it returns nothing and, when
// `error` is given, puts the reason there. The query stays part of the path.
std::optional<ParsedUrl> ParseUrl(std::string_view url, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ParsedUrl> {
        if (error) *error = "bad address \"" + std::string(url) + "\": " + why;
        return std::nullopt;
    };
    ParsedUrl out;
    auto sep = url.find("://");
    if (sep == std::string_view::npos) return fail("no scheme");
    out.scheme = Lower(url.substr(0, sep));
    if (out.scheme != "http" && out.scheme != "https") return fail("scheme is not http or https");
    std::string_view rest = url.substr(sep + 3);
    auto slash = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, slash);
    out.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (!out.path.empty() && out.path[0] != '/') out.path = "/" + out.path;
    if (authority.find('@') != std::string_view::npos) return fail("user names are not supported");
    std::string_view portText;
    // An IPv6 host has colons of its own, so its brackets mark where it ends and only what follows
    // them can be a port. The host is kept without brackets; Exchange puts them back.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return fail("unclosed IPv6 bracket");
        out.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return fail("junk after the host");
            portText = after.substr(1);
        }
    } else {
        auto colon = authority.rfind(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (out.host.empty()) return fail("no host");
    out.port = out.scheme == "https" ? 443 : 80;
    // With no port text, also after a bare colon as in "host:", the scheme's default stands. The
    // end pointer check refuses trailing characters such as "80a", which from_chars alone would
    // read as 80.
    if (!portText.empty()) {
        int port = 0;
        auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || p != portText.data() + portText.size() || port <= 0 || port > 65535)
            return fail("bad port");
        out.port = port;
    }
    return out;
}

bool IsLoopbackHost(std::string_view host) {
    // WithDefaultScheme passes IPv6 hosts with their brackets and ParseUrl stores them without, so
    // both forms are taken.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string h = Lower(host);
    if (h == "localhost" || h == "::1") return true;
    if (h.rfind("127.", 0) != 0) return false;
    // 127.x.y.z with four decimal parts
    int parts = 0;
    std::size_t pos = 0;
    // The bound is <= so that a trailing dot still gets its turn: in "127.0.0.1." the last part is
    // empty and the host is refused. A name such as "127.0.0.1.example" fails at its fifth part,
    // and "127.1" ends with two parts instead of four.
    while (pos <= h.size()) {
        auto dot = h.find('.', pos);
        std::string_view part = std::string_view(h).substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        int v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (part.empty() || ec != std::errc() || p != part.data() + part.size() || v > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return parts == 4;
}

std::string WithDefaultScheme(std::string_view address) {
    if (address.empty() || address.find("://") != std::string_view::npos) return std::string(address);
    std::string_view authority = address.substr(0, address.find_first_of("/?#"));
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        // Without a closing bracket find gives npos, and npos + 1 wraps to 0, so the host is empty
        // and https is chosen; ParseUrl then reports the unclosed bracket.
        host = std::string(authority.substr(0, authority.find(']') + 1));
    } else {
        host = std::string(authority.substr(0, authority.rfind(':')));
    }
    return (IsLoopbackHost(host) ? "http://" : "https://") + std::string(address);
}

namespace {

// The client of the exchange in progress, so a closing HttpClient can cut it short.
struct ActiveClient {
    // Guards the pointer and also the client's lifetime: Exchange clears the pointer under this
    // lock before its client is destroyed, so a stop() called under the lock never meets a dead
    // client.
    std::mutex mutex;
    httplib::Client* client = nullptr;
};

// Runs one blocking POST from address to response. Failures come back as a ConnectionError with a
// reason. `active` is null when no other thread needs to cut the exchange short.
HttpResponse Exchange(const HttpRequest& request, ActiveClient* active) {
    std::string url = WithDefaultScheme(request.url);
    std::string error;
    auto parsed = ParseUrl(url, &error);
    if (!parsed) return Failure(error);
    // A time-out of zero or less counts as one second. The same value bounds the connection, each
    // read and write, and the exchange as a whole.
    int timeout = std::max(1, request.timeoutSeconds);

    std::string schemeHostPort = parsed->scheme + "://" +
                                 (parsed->host.find(':') != std::string::npos ? "[" + parsed->host + "]" : parsed->host) +
                                 ":" + std::to_string(parsed->port);
    httplib::Client client(schemeHostPort);
    if (!client.is_valid()) return Failure("cannot make a client for " + schemeHostPort);
    client.set_connection_timeout(timeout, 0);
    client.set_read_timeout(timeout, 0);
    client.set_write_timeout(timeout, 0);
    client.set_keep_alive(false);
    // A redirect is not followed, so a 3xx reply ends as a ProtocolError with its status.
    client.set_follow_location(false);
    if (parsed->scheme == "https") client.enable_server_certificate_verification(true);

    if (active) {
        std::lock_guard lock(active->mutex);
        active->client = &client;
    }
    // The library's time-outs are per read and write; a peer that drips bytes would keep the
    // exchange open for ever. A watchdog cuts it at the deadline.
    struct Watchdog {
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
        bool fired = false;
    } watchdog;
    std::thread timer([&] {
        std::unique_lock lock(watchdog.mutex);
        if (!watchdog.wake.wait_for(lock, std::chrono::seconds(timeout), [&] { return watchdog.done; })) {
            watchdog.fired = true;
            client.stop();
        }
    });

    httplib::Request post;
    post.method = "POST";
    post.path = parsed->path;
    post.body = request.form.Encode();
    post.set_header("Content-Type", "application/x-www-form-urlencoded");
    std::string body;
    bool tooBig = false;
    const std::size_t maxReply = request.maxReplyBytes;
    post.response_handler = [&](const httplib::Response& head) {
        // A declared length over the bound is refused before any of the body is read.
        if (head.has_header("Content-Length")) {
            std::uint64_t length = 0;
            const std::string text = head.get_header_value("Content-Length");
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
            if (ec == std::errc() && length > maxReply) {
                tooBig = true;
                return false;
            }
            if (ec == std::errc()) body.reserve(static_cast<std::size_t>(length));
        }
        return true;
    };
    // Counts what really arrives, which also bounds a reply that declares no length or a wrong
    // one. Returning false makes httplib abandon the exchange.
    post.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
        if (body.size() + length > maxReply) {
            tooBig = true;
            return false;
        }
        body.append(data, length);
        return true;
    };
    // httplib sends no "Expect: 100-continue"; the body goes with the headers.
    httplib::Response reply;
    httplib::Error err = httplib::Error::Success;
    bool sent = client.send(post, reply, err);
    {
        // Setting `done` under the lock keeps the change from falling between the timer's check
        // and its sleep; a wake-up lost there would hold up the join until the time-out.
        std::lock_guard lock(watchdog.mutex);
        watchdog.done = true;
    }
    watchdog.wake.notify_all();
    timer.join();
    if (active) {
        std::lock_guard lock(active->mutex);
        active->client = nullptr;
    }

    HttpResponse response;
    // This test comes first because a refused reply also makes send fail, and the size is the more
    // useful reason.
    if (tooBig) {
        response.result = HttpResult::ConnectionError;
        response.error = "the reply is larger than " + std::to_string(maxReply) + " bytes";
        return response;
    }
    // The timer has been joined, so `fired` can be read without its lock. A fired watchdog counts
    // as a failure even if send reported success.
    if (!sent || watchdog.fired) {
        response.result = HttpResult::ConnectionError;
        response.timedOut = watchdog.fired || err == httplib::Error::Read || err == httplib::Error::ConnectionTimeout;
        response.error = watchdog.fired ? "no whole reply within " + std::to_string(timeout) + " s"
                                        : httplib::to_string(err);
        return response;
    }
    response.status = reply.status;
    response.body = std::move(body);
    // Any 2xx status is a success. For other statuses the body is kept as well, so the caller can
    // read what the server said.
    response.result = reply.status >= 200 && reply.status < 300 ? HttpResult::Success : HttpResult::ProtocolError;
    if (response.result == HttpResult::ProtocolError) response.error = "HTTP status " + std::to_string(reply.status);
    return response;
}

}  // namespace

HttpResponse PostFormNow(const HttpRequest& request) { return Exchange(request, nullptr); }

// State shared with the worker thread. The worker only touches the queues under the mutex.
struct HttpClient::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable replied;  // a reply was added to `done`
    std::deque<std::pair<RequestId, HttpRequest>> jobs;
    std::vector<std::pair<RequestId, HttpResponse>> done;
    bool stopping = false;
    ActiveClient active;
    std::thread worker;

    // main thread only
    RequestId nextId = 1;
    std::map<RequestId, Completion> completions;
    std::map<RequestId, std::int64_t> postedFrame;  // the World's frame count at the post

    void Run() {
        for (;;) {
            std::pair<RequestId, HttpRequest> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                // Stopping wins over queued jobs: those left are dropped and their completions
                // never run.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // The exchange runs outside the lock, so the main thread can post and poll while it
            // lasts.
            HttpResponse response = Exchange(job.second, &active);
            {
                std::lock_guard lock(mutex);
                done.emplace_back(job.first, std::move(response));
            }
            replied.notify_all();
        }
    }
};

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {}

HttpClient::HttpClient(World& world) : HttpClient() { world_ = &world; }

// The order counts: `stopping` is set before the running exchange is cut, so the worker leaves its
// loop instead of taking the next job. The join comes last, because the worker uses Shared through
// a plain pointer. A client that never posted has no thread to join.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    {
        std::lock_guard lock(shared_->active.mutex);
        if (shared_->active.client) shared_->active.client->stop();
    }
    shared_->wake.notify_all();
    if (shared_->worker.joinable()) shared_->worker.join();
}

HttpClient::RequestId HttpClient::PostForm(HttpRequest request, Completion completion) {
    RequestId id = shared_->nextId++;
    // The completion is stored before the job is queued, so it is in place however soon the reply
    // comes.
    shared_->completions.emplace(id, std::move(completion));
    if (world_) shared_->postedFrame.emplace(id, world_->time().frameCount);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->jobs.emplace_back(id, std::move(request));
        // The thread starts with the first post and serves all later ones, so requests go out one
        // at a time in the order posted.
        if (!shared_->worker.joinable()) shared_->worker = std::thread([s = shared_.get()] { s->Run(); });
    }
    shared_->wake.notify_one();
    return id;
}

int HttpClient::Poll() { return Deliver(std::numeric_limits<std::int64_t>::max()); }

// Runs the completions of finished replies whose request was posted before `beforeFrame` and
// returns how many ran. A request posted in frame 5 is held back while the bound is 5 and goes out
// when it is 6. Without a World no post frame is recorded and every finished reply qualifies.
int HttpClient::Deliver(std::int64_t beforeFrame) {
    std::vector<std::pair<RequestId, HttpResponse>> ready;
    {
        std::lock_guard lock(shared_->mutex);
        auto& done = shared_->done;
        // The stable partition keeps replies in the order they finished, both those taken now and
        // those left for later.
        const auto later = std::stable_partition(done.begin(), done.end(), [&](const auto& reply) {
            const auto it = shared_->postedFrame.find(reply.first);
            return it == shared_->postedFrame.end() || it->second < beforeFrame;
        });
        ready.assign(std::make_move_iterator(done.begin()), std::make_move_iterator(later));
        done.erase(done.begin(), later);
    }
    int ran = 0;
    for (auto& [id, response] : ready) {
        shared_->postedFrame.erase(id);
        auto it = shared_->completions.find(id);
        if (it == shared_->completions.end()) continue;
        // The completion leaves the map before it runs, and the lock is already released, so a
        // callback may itself post, cancel or poll.
        Completion completion = std::move(it->second);
        shared_->completions.erase(it);
        if (!completion) continue;
        ++ran;
        // In a World a std::exception is logged and the remaining replies still run; without one
        // it reaches the caller of Poll.
        if (world_) {
            try {
                completion(response);
            } catch (const std::exception& e) {
                LogError("HTTP completion threw: {}", e.what());
            }
        } else {
            completion(response);
        }
    }
    return ran;
}

// Counts requests until their reply is taken by Deliver, including finished ones still waiting and
// cancelled ones.
std::size_t HttpClient::pending() const { return shared_->completions.size(); }

// Blocks until `done` holds a reply or the deadline passes, and tells which. It delivers nothing;
// a Poll has to follow.
bool HttpClient::WaitForReply(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(shared_->mutex);
    return shared_->replied.wait_until(lock, deadline, [&] { return !shared_->done.empty(); });
}

// Only empties the completion: the request is still sent, and Deliver drops its reply without
// counting it. An unknown or already delivered id changes nothing.
void HttpClient::Cancel(RequestId id) {
    auto it = shared_->completions.find(id);
    if (it != shared_->completions.end()) it->second = nullptr;
}

void HttpClient::OnPhase(Phase phase) {
    // Passing the current frame count leaves replies to requests posted under that same count for
    // a later frame.
    if (phase == Phase::FrameStart && world_) Deliver(world_->time().frameCount);
}

}  // namespace platform
