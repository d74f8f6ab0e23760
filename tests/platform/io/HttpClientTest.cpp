/*
 * Tests the HTTP client against servers on the loopback address, from form encoding and address
 * parsing up to delivery inside a World's frames. A request runs in the background, and its
 * completion is called only from Poll, either directly or through a world step. Tests without a
 * World therefore go through a helper that alternates polling and waiting. The fixture's handlers
 * run on server threads and share a few fields with the test, atomic where both sides may touch
 * them at once. A separate raw socket peer plays a server too slow to ever finish its headers.
 */
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/World.hpp"
#include "platform/io/HttpClient.hpp"

using namespace platform;

namespace {

// A plus sign has to become %2B, since form decoding reads a bare one as a space, and a space is
// written as %20. Text goes byte by byte in UTF-8, so the one Korean letter gives three escapes.
TEST(HttpForm, EncodesFieldsInInsertionOrder) {
    HttpForm form;
    form.Add("size", "12").Add("data", "a+b/c=d&e f,g").Add("text", "한");
    EXPECT_EQ(form.Encode(), "size=12&data=a%2Bb%2Fc%3Dd%26e%20f%2Cg&text=%ED%95%9C");
    EXPECT_EQ(HttpForm().Encode(), "");
}

TEST(HttpAddress, SchemesHostsAndPorts) {
    // The accepted rows show the normal form: the scheme in lower case, port 443 filled in for
    // https, brackets taken off an IPv6 host, and the query kept in the path. The refused rows
    // cover an unknown or absent scheme, an empty host, a port above 65535 or with letters in it,
    // and a user name.
    struct Case {
        const char* url;
        bool ok;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"https://api.example.com/", true, "https", "api.example.com", 443, "/"},
        {"http://127.0.0.1:8470/1_issue.php", true, "http", "127.0.0.1", 8470, "/1_issue.php"},
        {"HTTP://[::1]:99", true, "http", "::1", 99, "/"},
        {"https://h.example.com/a/b?x=1", true, "https", "h.example.com", 443, "/a/b?x=1"},
        {"ftp://h/", false, "", "", 0, ""},
        {"h.example.com/", false, "", "", 0, ""},
        {"http://:80/", false, "", "", 0, ""},
        {"http://h:99999/", false, "", "", 0, ""},
        {"http://h:12x/", false, "", "", 0, ""},
        {"http://user@h/", false, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto u = ParseUrl(c.url, &error);
        // Has to be fatal, because the accepted rows go on to read through the optional.
        ASSERT_EQ(u.has_value(), c.ok) << c.url << " " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(u->scheme, c.scheme);
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->path, c.path);
    }

    struct Scheme {
        const char* in;
        const char* out;
    } schemes[] = {
        {"api.example.com/", "https://api.example.com/"},
        {"10.0.0.5:8470/", "https://10.0.0.5:8470/"},
        {"127.0.0.1:8470/", "http://127.0.0.1:8470/"},
        {"localhost/x", "http://localhost/x"},
        {"[::1]:8/", "http://[::1]:8/"},
        {"127.evil.example.com/", "https://127.evil.example.com/"},
        {"http://plain.example.com/", "http://plain.example.com/"},
        {"", ""},
    };
    for (const auto& s : schemes) EXPECT_EQ(WithDefaultScheme(s.in), s.out) << s.in;
}

// A small server of the test's own, to see exactly what goes over the wire.
class HttpClientTest : public ::testing::Test {
protected:
    // The port is bound on the test's thread, before the listening thread starts, so it is known
    // when the first URL is built.
    void SetUp() override {
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // These strings have no lock, so a test may read them only after the reply to its
            // request has arrived.
            body = req.body;
            contentType = req.get_header_value("Content-Type");
            expect = req.get_header_value("Expect");
            res.set_content("réponse 한글", "text/plain; charset=utf-8");
            ++served;
        });
        server.Post("/missing", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
            ++served;
        });
        server.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply back for up to 4 s (400 * 10 ms), well over the 1 s limit of the
            // request that uses it. The flag cuts the wait short so that the teardown need not sit
            // through it.
            for (int i = 0; i < 400 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'b'), "text/plain");
        });
        server.Post("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends 8 * 512 = 4096 bytes, as many as "/big", but in chunks, so the total length is
            // not announced in the headers.
            res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                for (int i = 0; i < 8; ++i) sink.write(std::string(512, 'c').data(), 512);
                sink.done();
                return true;
            });
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        // The flag goes first to release a handler still sleeping, then the stop ends the
        // listening loop. Joining before the stop would wait forever.
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Turns the callback into a plain return value. Poll runs the completion on this thread, so
    // the captured local needs no lock. After 10 s without a reply the test is marked as failed
    // and gets a default response.
    HttpResponse Exchange(HttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> got;
        client.PostForm(std::move(request), [&](const HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            // Waiting only while nothing has arrived avoids a needless wait after the last poll,
            // and the shared deadline bounds all the rounds together.
            if (!got) client.WaitForReply(deadline);
        }
        EXPECT_TRUE(got);
        return got.value_or(HttpResponse{});
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    // Counts handled requests for "/echo" and "/missing" only, and before the reply has been sent.
    std::atomic<int> served{0};
    std::string body, contentType, expect;
};

TEST_F(HttpClientTest, PostsTheFormAndReturnsTheBody) {
    HttpClient client;
    HttpRequest request{Url("/echo")};
    request.form.Add("data", "x+y=").Add("size", "4");
    HttpResponse r = Exchange(client, request);
    EXPECT_EQ(r.result, HttpResult::Success);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "réponse 한글");
    EXPECT_EQ(body, "data=x%2By%3D&size=4");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // An absent header reads as an empty string. With "Expect: 100-continue", a client may hold
    // back its body until the server gives an interim answer.
    EXPECT_EQ(expect, "");
    EXPECT_EQ(client.pending(), 0u);
}

// A reply with status 404 is an HTTP error and keeps its status and body. A time-out, a refused
// connection and an unusable URL are network errors, and the first two are checked to have status
// 0.
TEST_F(HttpClientTest, TellsNetworkErrorsFromHttpStatus) {
    HttpClient client;
    HttpResponse missing = Exchange(client, HttpRequest{Url("/missing")});
    EXPECT_TRUE(missing.httpError());
    EXPECT_FALSE(missing.networkError());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "nope");

    // The last value is the time limit in seconds, which is shorter than the handler's delay.
    HttpResponse slow = Exchange(client, HttpRequest{Url("/slow"), {}, 1});
    EXPECT_TRUE(slow.networkError());
    EXPECT_TRUE(slow.timedOut);
    EXPECT_EQ(slow.status, 0);

    // A port nobody listens on: bind one, then let it go.
    int closedPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the zeroed address is 0, so the system picks a free one, which getsockname
        // then reads back. The socket never listens, and it is closed before the request.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        ::close(fd);
    }
    HttpResponse refused = Exchange(client, HttpRequest{"http://127.0.0.1:" + std::to_string(closedPort) + "/"});
    EXPECT_TRUE(refused.networkError());
    // A refusal comes back at once and must be told apart from a time-out, although both are
    // network errors.
    EXPECT_FALSE(refused.timedOut);
    EXPECT_EQ(refused.status, 0);

    // A URL that cannot be used is reported through the same completion as other failures, so a
    // caller has one path to handle.
    HttpResponse bad = Exchange(client, HttpRequest{"gopher://x/"});
    EXPECT_TRUE(bad.networkError());
    EXPECT_NE(bad.error.find("scheme"), std::string::npos) << bad.error;
}

TEST_F(HttpClientTest, WaitForReplyEndsAtTheReplyOrTheDeadline) {
    HttpClient client;
    using Clock = std::chrono::steady_clock;
    // Nothing has been posted, so the wait can only run out and return false.
    EXPECT_FALSE(client.WaitForReply(Clock::now() + std::chrono::milliseconds(20)));
    bool got = false;
    client.PostForm(HttpRequest{Url("/echo")}, [&](const HttpResponse&) { got = true; });
    ASSERT_TRUE(client.WaitForReply(Clock::now() + std::chrono::seconds(10)));
    EXPECT_FALSE(got);  // the completion still waits for Poll
    // Poll returns the number of completions it called, here the one request.
    EXPECT_EQ(client.Poll(), 1);
    EXPECT_TRUE(got);
    // The deadline has already passed, so this only looks: a reply that was delivered is not
    // reported again.
    EXPECT_FALSE(client.WaitForReply(Clock::now()));
}

// Inside a World nobody calls Poll by hand; the steps do it. Completions come in the order of
// posting, whichever exchange finishes first.
TEST_F(HttpClientTest, WorldModuleDeliversAtFrameStartInPostOrder) {
    World world;
    auto& client = world.Get<HttpClient>();
    std::vector<std::string> order;
    client.PostForm(HttpRequest{Url("/missing")}, [&](const HttpResponse& r) { order.push_back(std::to_string(r.status)); });
    client.PostForm(HttpRequest{Url("/echo")}, [&](const HttpResponse& r) { order.push_back(r.body); });
    auto cancelled = client.PostForm(HttpRequest{Url("/echo")}, [&](const HttpResponse&) { order.push_back("cancelled"); });
    // Cancelled right after posting, so the request may or may not reach the server. If it does
    // not, the loop below never sees 3 and ends after about 2 s (400 * 5 ms).
    client.Cancel(cancelled);
    // Finished exchanges wait for the frame loop.
    for (int i = 0; i < 400 && served < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The handlers count before their replies go out, so this leaves time for the replies to come
    // back. The order must still be empty, because no step has run.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(order.empty());
    // The cancelled request adds nothing to the list but must not stay pending either; otherwise
    // the loop would use up all its 200 steps.
    for (int i = 0; i < 200 && client.pending() > 0; ++i) {
        world.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"404", "réponse 한글"}));
}

TEST_F(HttpClientTest, AReplyOverItsBoundFailsClearly) {
    HttpClient client;
    // One path announces its length and the other does not, so the bound has to hold both for a
    // declared size and for bytes counted as they arrive.
    for (const char* path : {"/big", "/bigchunked"}) {
        HttpRequest request{Url(path)};
        request.maxReplyBytes = 1024;
        HttpResponse r = Exchange(client, request);
        EXPECT_TRUE(r.networkError()) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        EXPECT_NE(r.error.find("larger than 1024 bytes"), std::string::npos) << path << ": " << r.error;
        // A reply of exactly the bound is accepted: 4096 bytes with a limit of 4096.
        request.maxReplyBytes = 4096;
        EXPECT_EQ(Exchange(client, request).body.size(), 4096u) << path;
    }
}

// A peer that answers one byte at a time, each well within the read time-out.
struct DrippingPeer {
    int listener = -1;
    int port = 0;
    std::atomic<bool> finished{false};
    std::atomic<bool> stop{false};
    std::thread thread;

    DrippingPeer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::listen(listener, 1);
        thread = std::thread([this] {
            int peer = ::accept(listener, nullptr, nullptr);
            if (peer < 0) return;
            // The blank line that ends the headers is left out, so the client never has a complete
            // reply. The text is 107 bytes, which takes about 10.7 s at 100 ms each.
            const std::string reply = "HTTP/1.1 200 OK\r\nX-Slow: " + std::string(80, 'z') + "\r\n";
            for (char c : reply) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error return; without
                // it, SIGPIPE would end the whole test process.
                if (stop || ::send(peer, &c, 1, MSG_NOSIGNAL) != 1) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            finished = true;
            ::close(peer);
        });
    }
    ~DrippingPeer() {
        // The flag ends the dripping, and the shutdown wakes a thread still waiting in accept when
        // no client has come. The listener is closed only after the join, because the thread uses
        // it until then.
        stop = true;
        ::shutdown(listener, SHUT_RDWR);
        thread.join();
        ::close(listener);
    }
};

TEST_F(HttpClientTest, TheTimeOutBoundsTheWholeExchange) {
    DrippingPeer peer;
    HttpClient client;
    // A byte arrives every 100 ms, so a limit restarted by each read would never run out. Only a
    // limit on the whole exchange ends this after 1 s.
    HttpResponse r = Exchange(client, HttpRequest{"http://127.0.0.1:" + std::to_string(peer.port) + "/", {}, 1});
    EXPECT_FALSE(peer.finished) << "the exchange lasted as long as the peer dripped";
    EXPECT_TRUE(r.networkError());
    EXPECT_TRUE(r.timedOut);
    EXPECT_NE(r.error.find("within 1 s"), std::string::npos) << r.error;
}

}  // namespace

namespace {

// A request sent in a frame's input phase (as a tap's handler does) is answered at the next
// frame's start, even when its reply is back before this frame's network poll: how fast the
// server answers never decides the frame.
struct PostsInTheInputPhase : WorldSystem {
    explicit PostsInTheInputPhase(World& w) : world(w) {}
    // A set url works as a trigger for one request. It is cleared after posting, so later frames
    // do not send again.
    void OnPhase(Phase) override {
        if (url.empty()) return;
        auto& client = world.Get<HttpClient>();
        // Records the frame in which the completion runs, not the one in which the reply reached
        // the machine.
        client.PostForm(HttpRequest{url}, [this](const HttpResponse&) { deliveredAt = world.time().frameCount; });
        url.clear();
        // The reply is back before the network's poll of this frame.
        client.WaitForReply(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    }
    // Puts this system ahead of the network's poll within the same FrameStart phase, so a finished
    // reply is already waiting when that poll comes.
    SystemOrder order() const override { return SystemOrder::Input; }
    std::uint32_t phases() const override { return PhaseBit(Phase::FrameStart); }
    World& world;
    std::string url;
    // Stays -1 until a completion has run, which the test uses to tell "not yet" from a frame
    // number.
    std::int64_t deliveredAt = -1;
};

TEST_F(HttpClientTest, AReplyNeverLandsInTheFrameThatSentItsRequest) {
    World world;
    // The client is created before the poster, so the poster's earlier turn in the frame has to
    // come from its order and not from the order of creation.
    world.Get<HttpClient>();
    auto& poster = world.Get<PostsInTheInputPhase>();
    world.Step(0.02f);
    poster.url = Url("/echo");
    world.Step(0.02f);
    // Read after the step, the counter still holds the number of the frame that sent the request,
    // so the next step is sentAt + 1.
    const std::int64_t sentAt = world.time().frameCount;
    EXPECT_EQ(poster.deliveredAt, -1) << "delivered in the frame that sent it";
    world.Step(0.02f);
    EXPECT_EQ(poster.deliveredAt, sentAt + 1);
}

}  // namespace
