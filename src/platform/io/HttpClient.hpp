#pragma once
// The HTTP client: form posts carried out on a worker thread. Completions run only on the
// thread that polls (the frame loop, when the client is a World module), never on the worker.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/World.hpp"

namespace platform {

// Form fields in the order they were added.
class HttpForm {
public:
    HttpForm& Add(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    void Clear() { fields_.clear(); }
    // application/x-www-form-urlencoded: name=value pairs joined by "&", every byte outside
    // the unreserved set percent-encoded.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

struct HttpRequest {
    std::string url;  // absolute; a missing scheme gets the default one (WithDefaultScheme)
    HttpForm form;
    int timeoutSeconds = 10;  // for the whole exchange, in whole seconds, at least 1
    // The largest reply body taken; a bigger reply fails (ConnectionError) without being
    // read to its end.
    std::size_t maxReplyBytes = 16u << 20;
};

enum class HttpResult {
    Success,          // a reply with a 2xx status
    ConnectionError,  // no reply: unreachable, refused, timed out, TLS failure, bad address
    ProtocolError,    // a reply with an error status
};

struct HttpResponse {
    HttpResult result = HttpResult::ConnectionError;
    int status = 0;     // the HTTP status; 0 when no reply came
    bool timedOut = false;
    std::string error;  // what went wrong, for logs
    std::string body;   // the reply body as text (also for an error status)

    bool networkError() const { return result == HttpResult::ConnectionError; }
    bool httpError() const { return result == HttpResult::ProtocolError; }
};

struct ParsedUrl {
    std::string scheme;  // "http" or "https"
    std::string host;    // without brackets for IPv6
    int port = 0;
    std::string path;    // from the first "/" on, "/" when there is none (query included)
};

// "http" or "https" with a host; nothing (and `error`) for anything else.
std::optional<ParsedUrl> ParseUrl(std::string_view url, std::string* error = nullptr);
// Loopback names: "localhost", 127.0.0.0/8, "::1".
bool IsLoopbackHost(std::string_view host);
// An address without a scheme gets "https://", or "http://" when its host is loopback.
std::string WithDefaultScheme(std::string_view address);

// Carries out one exchange on the calling thread (the worker's job; tools may use it too).
HttpResponse PostFormNow(const HttpRequest& request);

class HttpClient : public WorldSystem {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    // A client polled by hand (Poll).
    HttpClient();
    // The World's client: polled at the start of every frame, for the requests posted before
    // that frame (a reply never lands in the frame that sent its request, however fast the
    // server answers, so the frame it lands in does not depend on timing).
    explicit HttpClient(World& world);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the post; the completion runs from a later Poll. Requests go out one after the
    // other in the order posted.
    RequestId PostForm(HttpRequest request, Completion completion);
    // Runs the completions of finished exchanges, in the order they were posted; returns how
    // many ran.
    int Poll();
    // Posted and not yet delivered by Poll.
    std::size_t pending() const;
    // Blocks until an exchange has finished and waits for Poll, or until `deadline`; true if
    // one has. For a frame loop that must not step while a reply is on the wire.
    bool WaitForReply(std::chrono::steady_clock::time_point deadline);
    // Drops the completion of a request; it still runs to its end on the wire.
    void Cancel(RequestId id);

    void OnPhase(Phase phase) override;

    SystemOrder order() const override { return SystemOrder::Network; }
    std::uint32_t phases() const override { return PhaseBit(Phase::FrameStart); }

private:
    // Poll for the requests posted before frame `beforeFrame`.
    int Deliver(std::int64_t beforeFrame);

    struct Shared;
    std::shared_ptr<Shared> shared_;
    World* world_ = nullptr;
};

}  // namespace platform
