/*
 * Signs in with Google in two steps: the Google login yields an ID token, which the identity
 * service then exchanges for a user. Each call gets its own request number, carried through both
 * callbacks into the inbox. Update matches it to the stored action, so overlapping sign-ins each
 * answer their own caller.
 */
#include "online/services/GoogleSignInManager.hpp"

#include <fmt/format.h>

#include "foundation/core/FunctionManager.hpp"
#include "online/services/ServicesSettings.hpp"
#include "online/services/SignInInbox.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

namespace qm {

GoogleSignInManager::GoogleSignInManager() : inbox_(std::make_shared<SignInInbox>()) {}

GoogleSignInManager::~GoogleSignInManager() = default;

void GoogleSignInManager::Awake() {
    _this = this;
    auto& services = world().Get<platform::Services>();
    Attach(services.identity(), inbox_);
}

void GoogleSignInManager::OnDestroy() {
    Detach();
    if (_this.get() == this) _this = nullptr;
}

void GoogleSignInManager::SignIn(SignInResultAction actionResult) {
    auto& services = world().Get<platform::Services>();
    auto& google = services.googleSignIn();
    // Configured once, on the first sign-in that finds it unset; the ID token must be requested
    // here because the second step depends on it.
    if (!google.IsConfigured()) {
        platform::GoogleSignInConfig config;
        config.webClientId = world().Get<ServicesSettings>().google_web_client_id;
        config.requestEmail = true;
        config.requestIdToken = true;
        google.Configure(config);
    }
    // With requests 5 and 6 both pending, a result for 6 that arrives first runs the action of 6
    // and leaves 5 waiting.
    int request = nextRequest_++;
    actions_[request] = std::move(actionResult);
    std::weak_ptr<SignInInbox> inbox = inbox_;
    // Copied to a local so that the callbacks capture no `this`, which may be gone when they run.
    platform::IdentityService* identity = auth;
    google.SignIn([inbox, identity, request](const platform::GoogleSignInOutcome& g) {
        auto box = inbox.lock();
        if (!box) return;
        if (g.result == platform::ServiceResult::Cancelled) {
            box->Finish(request, false, "GoogleSignIn was canceled.");
            return;
        }
        if (g.result == platform::ServiceResult::Failed) {
            box->Finish(request, false, "Credential SignIn encountered an error: " + g.error);
            return;
        }
        identity->SignInWithGoogleCredential(g.idToken, "", [inbox, request](const platform::IdentityOutcome& o) {
            auto box = inbox.lock();
            if (!box) return;
            if (o.result == platform::ServiceResult::Cancelled)
                box->Finish(request, false, "SignInWithCredentialAsync was canceled.");
            else if (o.result == platform::ServiceResult::Failed || !o.user)
                box->Finish(request, false, "SignInWithCredentialAsync encountered an error: " + o.error);
            else
                box->Finish(request, true,
                            fmt::format("Google User signed in successfully: {} ({})", o.user->displayName,
                                        o.user->userId),
                            o.user);
        });
    });
}

void GoogleSignInManager::Update() {
    std::vector<SignInInbox::Done> done;
    bool changed = false;
    {
        std::lock_guard lock(inbox_->mutex);
        // Taken under the lock, then handled without it, so the callbacks can file new outcomes
        // while actions run.
        done.swap(inbox_->done);
        changed = std::exchange(inbox_->stateChanged, false);
    }
    if (changed) AuthStateChanged();
    for (auto& d : done) {
        if (d.result && d.user) user = d.user;
        auto it = actions_.find(d.request);
        // The user above is stored even when no action is waiting for this request.
        if (it == actions_.end()) continue;
        // Moved out and erased before the call: each action runs at most once, and it may call
        // SignIn, which adds to actions_.
        auto action = std::move(it->second);
        actions_.erase(it);
        if (action) action(d.result, d.message);
    }
}


}  // namespace qm
