#pragma once
// What the server transport needs of the wire: one form post with a time-out, whose outcome is
// reported later from the frame loop (never inside Post). The game uses the platform's HTTP
// client; tests put a scripted transport in its place.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/io/HttpClient.hpp"

namespace platform {
class World;
}

namespace qm {

class ServerTransport {
public:
    using Id = std::uint64_t;
    using Completion = std::function<void(const platform::HttpResponse&)>;

    virtual ~ServerTransport() = default;
    virtual Id Post(platform::HttpRequest request, Completion completion) = 0;
    // The completion of that post is not called any more.
    virtual void Cancel(Id id) = 0;
};

// Over the World's HTTP client (polled at the start of every frame).
class HttpServerTransport : public ServerTransport {
public:
    explicit HttpServerTransport(platform::World& world);
    Id Post(platform::HttpRequest request, Completion completion) override;
    void Cancel(Id id) override;

private:
    platform::HttpClient* client_;
};

}  // namespace qm
