#pragma once
// The hand-over between the identity service's thread and a sign-in manager on the main
// thread. Everything behind one lock; the manager drains it once per frame.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/IdentityService.hpp"

namespace qm {

struct SignInInbox {
    std::mutex mutex;
    bool stateChanged = false;
    struct Done {
        int request = 0;
        bool result = false;
        std::string message;
        std::optional<platform::IdentityUser> user;  // set with a successful result
    };
    std::vector<Done> done;  // ended sign-ins, in the order they ended

    void Finish(int request, bool result, std::string message, std::optional<platform::IdentityUser> user = {}) {
        std::lock_guard lock(mutex);
        done.push_back({request, result, std::move(message), std::move(user)});
    }
    void StateChanged() {
        std::lock_guard lock(mutex);
        stateChanged = true;
    }
};

}  // namespace qm
