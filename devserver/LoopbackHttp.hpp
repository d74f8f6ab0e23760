#pragma once
// The development server's HTTP transport: one thread reads every connection without blocking,
// so a client that sends its request slowly holds no thread, and each request must arrive whole
// within a bound of its own; complete requests go to handler threads (a bounded number at once).
// HTTP/1.1 with a Content-Length body, one request per connection (the game's client opens one
// per request).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

struct HttpRequest {
    std::string method;  // "GET", "POST"
    std::string path;    // without the query
    std::string query;   // after '?', as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

struct HttpLimits {
    std::size_t maxBody = 16u << 20;
    std::size_t maxHead = 64u << 10;
    int requestSeconds = 10;   // from the connection's start to its last request byte
    int handlerThreads = 32;   // requests answered at once; more wait their turn
    int maxConnections = 512;  // open at once; more are closed at accept
};

class LoopbackHttp {
public:
    using Handler = std::function<HttpAnswer(HttpRequest)>;

    LoopbackHttp(HttpLimits limits, Handler handler);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // Binds host:port (0: any free port; SO_REUSEADDR only) and starts serving. False with the reason.
    bool Start(const std::string& host, int port, std::string* error);
    void Stop();
    int port() const { return port_; }

private:
    struct Connection {
        int fd = -1;
        std::string in;
        double deadline = 0;
        bool draining = false;  // refused: what comes is read and dropped until the client is done
    };

    void Loop();
    // True when the connection is done with here (handed on or closed).
    bool Read(Connection& c);
    void Refuse(Connection& c, int status, const std::string& why);
    void Dispatch(int fd, HttpRequest request);
    void Work();
    static void Send(int fd, const HttpAnswer& answer);

    HttpLimits limits_;
    Handler handler_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread loop_;

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::pair<int, HttpRequest>> queue_;
    std::vector<std::thread> workers_;
};

}  // namespace devserver
