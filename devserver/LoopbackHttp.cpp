#include "devserver/LoopbackHttp.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <charconv>
#include <cstring>

namespace devserver {

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

LoopbackHttp::LoopbackHttp(HttpLimits limits, Handler handler) : limits_(limits), handler_(std::move(handler)) {}

LoopbackHttp::~LoopbackHttp() { Stop(); }

bool LoopbackHttp::Start(const std::string& host, int port, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    };
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = AF_INET;
    if (host.find(':') != std::string::npos) {
        family = AF_INET6;
        auto* a6 = reinterpret_cast<sockaddr_in6*>(&address);
        a6->sin6_family = AF_INET6;
        a6->sin6_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET6, host.c_str(), &a6->sin6_addr) != 1) return fail("cannot bind " + host);
        length = sizeof(sockaddr_in6);
    } else {
        auto* a4 = reinterpret_cast<sockaddr_in*>(&address);
        a4->sin_family = AF_INET;
        a4->sin_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET, host.c_str(), &a4->sin_addr) != 1) return fail("cannot bind " + host);
        length = sizeof(sockaddr_in);
    }
    listenFd_ = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return fail("cannot bind " + host);
    // Only SO_REUSEADDR (a restart while old connections linger binds), not SO_REUSEPORT, which
    // would let a second server share a port already in use.
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0)
        return fail("cannot bind " + host + ":" + std::to_string(port) + " (is the port in use?)");
    if (::listen(listenFd_, 128) != 0) return fail("cannot listen on " + host);
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                     : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return fail("cannot make the server's wake pipe");
    stopping_ = false;
    for (int i = 0; i < std::max(1, limits_.handlerThreads); ++i) workers_.emplace_back([this] { Work(); });
    loop_ = std::thread([this] { Loop(); });
    return true;
}

void LoopbackHttp::Stop() {
    if (!loop_.joinable() && workers_.empty()) return;
    {
        std::lock_guard lock(mutex_);  // a worker about to wait sees it
        stopping_ = true;
    }
    if (wake_[1] >= 0 && ::write(wake_[1], "x", 1) < 0) {
        // the loop also wakes on its own within half a second
    }
    if (loop_.joinable()) loop_.join();
    ready_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
    for (auto& [fd, request] : queue_) ::close(fd);
    queue_.clear();
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

// [SECTION] reading: one thread, every connection, none of them blocking

void LoopbackHttp::Loop() {
    std::vector<Connection> connections;
    std::vector<pollfd> fds;
    while (!stopping_) {
        fds.clear();
        fds.push_back({wake_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        double next = Now() + 0.5;
        for (const auto& c : connections) {
            fds.push_back({c.fd, POLLIN, 0});
            next = std::min(next, c.deadline);
        }
        const int wait = std::max(0, static_cast<int>((next - Now()) * 1000) + 1);
        if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) break;
        if (stopping_) break;
        // Each connection polled this time, by position (new ones join at the next poll).
        std::vector<Connection> kept;
        kept.reserve(connections.size());
        const double now = Now();
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            const short events = fds[i + 2].revents;
            bool done = false;
            if (events & (POLLIN | POLLHUP | POLLERR)) done = Read(c);
            if (!done && now >= c.deadline) {
                if (c.draining) {
                    ::close(c.fd);
                } else {
                    Refuse(c, 408, "the request did not arrive in " + std::to_string(limits_.requestSeconds) + " s");
                    ::close(c.fd);
                }
                done = true;
            }
            if (!done) kept.push_back(std::move(c));
        }
        connections = std::move(kept);
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                if (static_cast<int>(connections.size()) >= limits_.maxConnections) {
                    ::close(fd);
                    continue;
                }
                connections.push_back({fd, {}, Now() + limits_.requestSeconds, false});
            }
        }
    }
    for (auto& c : connections) ::close(c.fd);
}

bool LoopbackHttp::Read(Connection& c) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) {  // the client is done sending
            ::close(c.fd);
            return true;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            if (errno == EINTR) continue;
            ::close(c.fd);
            return true;
        }
        if (!c.draining) c.in.append(buffer, static_cast<std::size_t>(n));
        if (c.in.size() > limits_.maxHead + limits_.maxBody + 1) break;
    }
    if (c.draining) return false;
    const std::size_t headEnd = c.in.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        if (c.in.size() > limits_.maxHead) Refuse(c, 431, "the request's head is too large");
        return false;
    }
    // The head: request line, then headers.
    HttpRequest request;
    std::string_view head(c.in.data(), headEnd);
    const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
    std::string_view line = head.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1) {
        Refuse(c, 400, "a malformed request line");
        return false;
    }
    request.method = std::string(line.substr(0, sp1));
    std::string target(line.substr(sp1 + 1, sp2 - sp1 - 1));
    const std::size_t q = target.find('?');
    request.path = target.substr(0, q);
    if (q != std::string::npos) request.query = target.substr(q + 1);
    for (std::size_t at = lineEnd + 2; at < head.size();) {
        const std::size_t end = std::min(head.find("\r\n", at), head.size());
        std::string_view h = head.substr(at, end - at);
        at = end + 2;
        const std::size_t colon = h.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers[Lower(std::string(h.substr(0, colon)))] = Trim(h.substr(colon + 1));
    }
    std::size_t length = 0;
    if (auto it = request.headers.find("transfer-encoding"); it != request.headers.end()) {
        Refuse(c, 411, "a body needs a Content-Length");
        return false;
    }
    if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
        const std::string& v = it->second;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), length);
        if (ec != std::errc() || p != v.data() + v.size()) {
            Refuse(c, 400, "a malformed Content-Length");
            return false;
        }
    }
    if (length > limits_.maxBody) {
        Refuse(c, 413, "request body over " + std::to_string(limits_.maxBody) + " bytes");
        return false;
    }
    if (c.in.size() < headEnd + 4 + length) {  // more to come, into room made once
        if (c.in.capacity() < headEnd + 4 + length) c.in.reserve(headEnd + 4 + length);
        return false;
    }
    c.in.erase(0, headEnd + 4);
    c.in.resize(length);
    request.body = std::move(c.in);  // the body's one copy
    c.in = std::string();
    Dispatch(c.fd, std::move(request));
    return true;
}

void LoopbackHttp::Refuse(Connection& c, int status, const std::string& why) {
    Send(c.fd, {status, "text/plain", why});
    // The client may still be sending: read what comes and drop it, so the answer is not lost to
    // a reset, until the client closes or the bound runs out.
    ::shutdown(c.fd, SHUT_WR);
    c.draining = true;
    c.in.clear();
    c.deadline = std::min(c.deadline, Now() + 5);
}

// [SECTION] answering: a bounded number of handler threads

void LoopbackHttp::Dispatch(int fd, HttpRequest request) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(fd, std::move(request));
    }
    ready_.notify_one();
}

void LoopbackHttp::Work() {
    for (;;) {
        std::pair<int, HttpRequest> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpAnswer answer;
        try {
            answer = handler_(std::move(job.second));
        } catch (const std::exception& e) {
            answer = {500, "text/plain", e.what()};
        }
        // The answer goes out blocking, with a bound of its own for a client that reads slowly.
        const int flags = ::fcntl(job.first, F_GETFL);
        ::fcntl(job.first, F_SETFL, flags & ~O_NONBLOCK);
        timeval t{10, 0};
        ::setsockopt(job.first, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
        Send(job.first, answer);
        ::shutdown(job.first, SHUT_RDWR);
        ::close(job.first);
    }
}

void LoopbackHttp::Send(int fd, const HttpAnswer& answer) {
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                      "\r\nContent-Type: " + answer.contentType + "\r\nContent-Length: " +
                      std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += answer.body;
    std::size_t sent = 0;
    while (sent < out.size()) {
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, 5000) > 0) continue;
            }
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace devserver
