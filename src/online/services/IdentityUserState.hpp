#pragma once
// The signed-in identity user as the Google and Apple sign-in managers both track it: the
// service, the user last seen, and the calls on that user.
#include <optional>
#include <string>

#include "platform/services/IdentityService.hpp"

namespace qm {

class IdentityUserState {
public:
    platform::IdentityService* auth = nullptr;
    std::optional<platform::IdentityUser> user;
    bool signedIn = false;

    bool IsSignIn() const;
    std::string GetUserId() const;
    void SignOut();
    void UserDelete();
    // Runs on the main thread after the service reported a change.
    void AuthStateChanged();
};

}  // namespace qm
