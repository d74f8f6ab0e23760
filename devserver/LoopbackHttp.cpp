#include "devserver/LoopbackHttp.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using beast::error_code;

namespace {

// To send an answer to a client that reads it slowly.
constexpr std::chrono::seconds kAnswerSeconds{10};
// After a refusal: what the client still sends is read and dropped for this long at most, so
// the refusal is not lost to a reset.
constexpr std::chrono::seconds kDrainSeconds{5};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The answer to a request that could not be read, and why.
struct Refusal {
    int status = 0;
    std::string why;
};

Refusal RefusalOf(const error_code& ec, const HttpLimits& limits) {
    if (ec == http::error::body_limit) return {413, "request body over " + std::to_string(limits.maxBody) + " bytes"};
    if (ec == http::error::header_limit) return {431, "the request's head is too large"};
    if (ec == http::error::multiple_content_length) return {400, "two different Content-Length headers"};
    if (ec == http::error::bad_content_length) return {400, "a malformed Content-Length"};
    if (ec == http::error::bad_transfer_encoding) return {400, "a Content-Length and a Transfer-Encoding"};
    return {400, "a malformed request (" + ec.message() + ")"};
}

}  // namespace

struct LoopbackHttp::Impl {
    class Session;

    Impl(const HttpLimits& limits, const Handler& handler)
        : limits(limits), handler(handler), pool(static_cast<std::size_t>(std::max(1, limits.handlerThreads))) {}

    void Accept();

    const HttpLimits& limits;
    const Handler& handler;
    std::atomic<int> open{0};  // connections alive (first here: the last member to go)
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    tcp::acceptor acceptor{io};
    // Declared after `io`: destroyed first, with any job still holding a connection of `io`.
    asio::thread_pool pool;
    std::thread thread;
};

// One connection: its request read whole within the bound, handed to a handler thread, and its
// answer written; or a refusal.
class LoopbackHttp::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& owner, tcp::socket socket) : owner_(owner), stream_(std::move(socket)), bound_(stream_.get_executor()) {
        ++owner_.open;
    }
    ~Session() { --owner_.open; }

    void Begin() {
        const auto bound = std::chrono::seconds(std::max(1, owner_.limits.requestSeconds));
        // The connection's deadline: its request's bound and the time to answer a late one. At
        // the bound itself the read stops and the client is told 408.
        stream_.expires_after(bound + kAnswerSeconds);
        bound_.expires_after(bound);
        bound_.async_wait([self = shared_from_this()](error_code ec) {
            if (ec || self->taken_) return;
            self->late_ = true;
            self->stream_.socket().cancel(ec);
        });
        parser_.header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(owner_.limits.maxHead, UINT32_MAX)));
        parser_.body_limit(owner_.limits.maxBody);
        http::async_read_header(stream_, buffer_, parser_, [self = shared_from_this()](error_code ec, std::size_t) {
            self->OnHead(ec);
        });
    }

private:
    void OnHead(error_code ec) {
        if (ec) return Failed(ec);
        if (parser_.get().find(http::field::transfer_encoding) != parser_.get().end())
            return Refuse({411, "a body needs a Content-Length"});
        http::async_read(stream_, buffer_, parser_, [self = shared_from_this()](error_code ec, std::size_t) {
            self->OnBody(ec);
        });
    }

    void OnBody(error_code ec) {
        if (ec) return Failed(ec);
        taken_ = true;
        bound_.cancel();
        http::request<http::string_body> in = parser_.release();
        HttpRequest request;
        request.method = std::string(in.method_string());
        const std::string_view target = in.target();
        const std::size_t q = target.find('?');
        request.path = std::string(target.substr(0, q));
        if (q != std::string_view::npos) request.query = std::string(target.substr(q + 1));
        for (const auto& field : in) request.headers[Lower(field.name_string())] = std::string(field.value());
        request.body = std::move(in.body());
        asio::post(owner_.pool, [self = shared_from_this(), request = std::move(request)]() mutable {
            HttpAnswer answer;
            try {
                answer = self->owner_.handler(std::move(request));
            } catch (const std::exception& e) {
                answer = {500, "text/plain", e.what()};
            }
            asio::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
                self->Send(std::move(answer), false);
            });
        });
    }

    // A read that ended without a request.
    void Failed(error_code ec) {
        if (late_)
            return Refuse({408, "the request did not arrive in " + std::to_string(owner_.limits.requestSeconds) + " s"});
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == asio::error::operation_aborted || ec == beast::error::timeout)
            return;  // the client went away, or the server stops
        Refuse(RefusalOf(ec, owner_.limits));
    }

    void Refuse(const Refusal& refusal) {
        bound_.cancel();
        Send({refusal.status, "text/plain", refusal.why}, true);
    }

    void Send(HttpAnswer answer, bool refusal) {
        if (answer.status < 100 || answer.status > 999) answer = {500, "text/plain", "no such status"};
        answer_.version(11);
        answer_.result(static_cast<unsigned>(answer.status));
        const http::status known = http::int_to_status(static_cast<unsigned>(answer.status));
        answer_.reason(known == http::status::unknown ? "Status" : http::obsolete_reason(known));
        answer_.set(http::field::content_type, answer.contentType);
        answer_.set(http::field::connection, "close");
        answer_.body() = std::move(answer.body);
        answer_.content_length(answer_.body().size());
        stream_.expires_after(kAnswerSeconds);
        http::async_write(stream_, answer_, [self = shared_from_this(), refusal](error_code ec, std::size_t) {
            if (ec) return;
            if (refusal) return self->Drain();
            self->stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
            self->stream_.socket().close(ec);
        });
    }

    // The client may still be sending: read what comes and drop it until it is done.
    void Drain() {
        error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.expires_after(kDrainSeconds);
        scratch_.resize(64 << 10);
        DrainSome();
    }
    void DrainSome() {
        stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](error_code ec, std::size_t) {
            if (!ec) self->DrainSome();
        });
    }

    Impl& owner_;
    beast::tcp_stream stream_;
    asio::steady_timer bound_;
    beast::flat_buffer buffer_;
    http::request_parser<http::string_body> parser_;
    http::response<http::string_body> answer_;
    std::vector<char> scratch_;
    bool taken_ = false;  // the request arrived whole
    bool late_ = false;   // the bound ran out first
};

void LoopbackHttp::Impl::Accept() {
    // Every connection is served on the one I/O thread: no strand is needed.
    acceptor.async_accept([this](error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!ec) {
            if (open.load() >= limits.maxConnections) {
                socket.close(ec);
            } else {
                std::make_shared<Session>(*this, std::move(socket))->Begin();
            }
        }
        Accept();
    });
}

LoopbackHttp::LoopbackHttp(HttpLimits limits, Handler handler) : limits_(limits), handler_(std::move(handler)) {}

LoopbackHttp::~LoopbackHttp() { Stop(); }

bool LoopbackHttp::Start(const std::string& host, int port, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        impl_.reset();
        return false;
    };
    if (impl_) return fail("already serving");
    error_code ec;
    const asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec) return fail("cannot bind " + host);
    impl_ = std::make_unique<Impl>(limits_, handler_);
    tcp::acceptor& acceptor = impl_->acceptor;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    if (acceptor.open(endpoint.protocol(), ec)) return fail("cannot bind " + host);
    // Only SO_REUSEADDR (a restart while old connections linger binds), not SO_REUSEPORT, which
    // would let a second server share a port already in use.
    acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (acceptor.bind(endpoint, ec))
        return fail("cannot bind " + host + ":" + std::to_string(port) + " (is the port in use?)");
    if (acceptor.listen(128, ec)) return fail("cannot listen on " + host);
    port_ = acceptor.local_endpoint(ec).port();
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
    return true;
}

void LoopbackHttp::Stop() {
    if (!impl_) return;
    Impl& impl = *impl_;
    asio::post(impl.io, [&impl] {
        error_code ec;
        impl.acceptor.close(ec);
    });
    // The handlers at work finish (their answers still go out); those not begun are dropped.
    impl.pool.stop();
    impl.pool.join();
    impl.work.reset();
    impl.io.stop();
    if (impl.thread.joinable()) impl.thread.join();
    impl_.reset();
}

}  // namespace devserver
