/*
 * Wraps another transport and notes each request and its reply in the World's trace. Post writes
 * the request, then gives the inner transport a completion that writes the outcome before calling
 * the caller's own. Ids come from the inner transport, so Cancel can pass them straight on.
 */
#include "online/title/TracingServerTransport.hpp"

#include <fmt/format.h>

#include "platform/core/World.hpp"

namespace qm {

namespace {
// Keeps what follows the last slash: "a/b/page" gives "page", a text without a slash is returned
// whole, and one ending in a slash gives an empty name.
std::string PageOf(const std::string& url) {
    const auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}
}  // namespace

TracingServerTransport::TracingServerTransport(platform::World& world, std::shared_ptr<ServerTransport> inner)
    : world_(&world), inner_(std::move(inner)) {}

ServerTransport::Id TracingServerTransport::Post(platform::HttpRequest request, Completion completion) {
    // Taken before the request is moved into the inner transport, and copied into the completion
    // for the reply line.
    const std::string page = PageOf(request.url);
    world_->trace().Add(world_->time().frameCount, "request " + page);
    // The completion captures the World and not this, so a late reply does not need the wrapper to
    // be alive.
    platform::World* world = world_;
    return inner_->Post(std::move(request), [world, page, completion = std::move(completion)](
                                                const platform::HttpResponse& response) {
        world->trace().Add(world->time().frameCount,
                           fmt::format("reply {} {}", page,
                                       response.result == platform::HttpResult::Success
                                           ? std::to_string(response.status)
                                           : "failed"));
        if (completion) completion(response);
    });
}

void TracingServerTransport::Cancel(Id id) { inner_->Cancel(id); }

}  // namespace qm
