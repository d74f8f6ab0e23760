/*
 * Keeps a local copy of the service's current user in step with the service and passes sign-out
 * and deletion on to it. A service event merely marks the inbox; the copy moves when
 * AuthStateChanged runs on the main thread, so user and signedIn can lag behind the service until
 * then.
 */
#include "online/services/IdentityUserState.hpp"

#include "foundation/core/FunctionManager.hpp"
#include "online/services/SignInInbox.hpp"

namespace qm {

void IdentityUserState::Attach(platform::IdentityService& service, const std::shared_ptr<SignInInbox>& inbox) {
    auth = &service;
    std::weak_ptr<SignInInbox> weak = inbox;
    // The callback holds the inbox weakly, so an event arriving after the owner dropped it does
    // nothing.
    subscription_ = auth->SubscribeStateChanged([weak] {
        if (auto box = weak.lock()) box->StateChanged();
    });
    AuthStateChanged();
}

void IdentityUserState::Detach() {
    if (auth && subscription_) auth->UnsubscribeStateChanged(subscription_);
    subscription_ = 0;
}

// Asks the service directly, so it can already differ from GetUserId, which reads the kept copy.
bool IdentityUserState::IsSignIn() const {
    if (!auth) return false;
    auto current = auth->CurrentUser();
    return current && !current->userId.empty();
}

std::string IdentityUserState::GetUserId() const { return user ? user->userId : std::string(); }

void IdentityUserState::SignOut() {
    if (auth && auth->CurrentUser()) auth->SignOut();
}

void IdentityUserState::UserDelete() {
    if (auth && auth->CurrentUser()) auth->DeleteUser(nullptr);
}

void IdentityUserState::AuthStateChanged() {
    if (!auth) return;
    auto current = auth->CurrentUser();
    bool same = (!current && !user) || (current && user && current->userId == user->userId);
    if (same) return;
    signedIn = current.has_value();
    // Logged before user is overwritten, while the old id is still there. A direct switch from one
    // user to another logs the new sign-in alone.
    if (!current && user) FunctionManager::LogFormat("Signed out {0}", user->userId);
    user = current;
    if (signedIn) FunctionManager::LogFormat("Signed in {0}", user->userId);
}

}  // namespace qm
