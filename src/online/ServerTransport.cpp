/*
 * Passes posts and cancels on to the World's HTTP client, which is looked up once, is not owned
 * and must outlive this object.
 */
#include "online/ServerTransport.hpp"

#include "platform/core/World.hpp"

namespace qm {

HttpServerTransport::HttpServerTransport(platform::World& world) : client_(&world.Get<platform::HttpClient>()) {}

ServerTransport::Id HttpServerTransport::Post(platform::HttpRequest request, Completion completion) {
    return client_->PostForm(std::move(request), std::move(completion));
}

void HttpServerTransport::Cancel(Id id) { client_->Cancel(id); }

}  // namespace qm
