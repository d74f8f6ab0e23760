#pragma once
// A transport that writes each request's page and the outcome of its reply to the World's
// trace, around another transport (the player's view of the sign-in chain).
#include <memory>

#include "online/ServerTransport.hpp"

namespace qm {

class TracingServerTransport : public ServerTransport {
public:
    TracingServerTransport(platform::World& world, std::shared_ptr<ServerTransport> inner);
    Id Post(platform::HttpRequest request, Completion completion) override;
    void Cancel(Id id) override;

private:
    platform::World* world_;
    std::shared_ptr<ServerTransport> inner_;
};

}  // namespace qm
