#pragma once
// The signed-in identity user as the Google and Apple sign-in managers both track it: the
// service, the user last seen, and the calls on that user.
#include <memory>
#include <optional>
#include <string>

#include "platform/services/IdentityService.hpp"

namespace qm {

struct SignInInbox;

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

protected:
    // Follows the service's user changes through the inbox (the service's thread only marks it)
    // and takes the user the service kept from the last run.
    void Attach(platform::IdentityService& service, const std::shared_ptr<SignInInbox>& inbox);
    void Detach();

private:
    int subscription_ = 0;
};

}  // namespace qm
