#pragma once
// The development server's HTTP transport, on Boost.Beast: one I/O thread reads every connection
// without blocking, so a client that sends its request slowly holds no thread, and each request
// must arrive whole within a bound of its own; complete requests go to handler threads (a bounded
// number at once). HTTP/1.1 with a Content-Length body, one request per connection (the game's
// client opens one per request). The parser is strict: a request it cannot read one way only
// (two different lengths, a length and a chunked body) is refused with 400.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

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
    // Stops accepting, lets the handlers at work finish, and closes every connection.
    void Stop();
    int port() const { return port_; }

private:
    struct Impl;
    HttpLimits limits_;
    Handler handler_;
    int port_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
