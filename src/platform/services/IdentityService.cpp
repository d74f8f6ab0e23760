/*
 * Plays the sign-in services from queued scripts. A Google or native Apple sign-in takes the next
 * script on the caller's thread and, if the provider step passes, stores it in tokens_ under a new
 * token; a later credential sign-in spends that token and sets the user. SignInWithProvider needs
 * no token and goes straight from script to user. Completions are posted to the worker, which
 * holds them until its WaitIdle is called. mutex_ guards the shared state and is released before
 * listeners or completions run, so these may call back in.
 */
#include "platform/services/IdentityService.hpp"

#include <fmt/format.h>

#include "platform/services/ServiceWorker.hpp"

namespace platform {

SignInScript SignInScript::Succeed(std::string userId, std::string displayName) {
    SignInScript s;
    s.userId = std::move(userId);
    s.displayName = std::move(displayName);
    return s;
}
SignInScript SignInScript::Fail(std::string error) {
    SignInScript s;
    s.result = ServiceResult::Failed;
    s.error = std::move(error);
    return s;
}
// The native error code set here reaches a caller only through LoginWithAppleId; scripts made by
// Fail keep the default 1000.
SignInScript SignInScript::Cancel() {
    SignInScript s;
    s.result = ServiceResult::Cancelled;
    s.nativeErrorCode = 1001;
    return s;
}
// The flag lets SignIn and LoginWithAppleId hand out a token despite the Failed result; the error
// then surfaces when CredentialSignIn redeems that token.
SignInScript SignInScript::FailAtIdentity(std::string error) {
    SignInScript s = Fail(std::move(error));
    s.failAtIdentityStep = true;
    return s;
}

HeadlessIdentity::HeadlessIdentity(std::shared_ptr<ServiceWorker> worker) : worker_(std::move(worker)) {}

void HeadlessIdentity::ScriptGoogle(SignInScript script) {
    std::lock_guard lock(mutex_);
    google_.push_back(std::move(script));
}
void HeadlessIdentity::ScriptApple(SignInScript script) {
    std::lock_guard lock(mutex_);
    apple_.push_back(std::move(script));
}
// Sets the user silently: unlike SetUserAndNotify, no listener runs.
void HeadlessIdentity::SetCurrentUser(std::optional<IdentityUser> user) {
    std::lock_guard lock(mutex_);
    user_ = std::move(user);
}
int HeadlessIdentity::nativeUpdates() const {
    std::lock_guard lock(mutex_);
    return nativeUpdates_;
}

std::optional<IdentityUser> HeadlessIdentity::CurrentUser() const {
    std::lock_guard lock(mutex_);
    return user_;
}

// Ids count up from 1 and are not reused. Listeners sit in a map keyed by id, so they are notified
// in order of subscription.
int HeadlessIdentity::SubscribeStateChanged(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    int id = nextListener_++;
    listeners_[id] = std::move(handler);
    return id;
}
// An unknown id is ignored. A notification already under way works from its own copy of the
// handlers.
void HeadlessIdentity::UnsubscribeStateChanged(int id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

// Scripts leave in the order they were queued, and an empty queue yields a failure rather than
// waiting. This takes mutex_, which is not recursive, so callers must not hold it.
SignInScript HeadlessIdentity::NextScript(std::deque<SignInScript>& queue) {
    std::lock_guard lock(mutex_);
    if (queue.empty()) return SignInScript::Fail("no sign-in outcome scripted");
    SignInScript s = std::move(queue.front());
    queue.pop_front();
    return s;
}

void HeadlessIdentity::SetUserAndNotify(std::optional<IdentityUser> user) {
    // Handlers are copied under the lock and run after it is released; one that calls CurrentUser
    // or unsubscribes would otherwise deadlock.
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(mutex_);
        user_ = std::move(user);
        for (auto& [id, fn] : listeners_) listeners.push_back(fn);
    }
    for (auto& fn : listeners)
        if (fn) fn();
}

IdentityOutcome HeadlessIdentity::CredentialSignIn(const std::string& token) {
    std::optional<SignInScript> script;
    {
        std::lock_guard lock(mutex_);
        auto it = tokens_.find(token);
        if (it != tokens_.end()) {
            script = it->second;
            // A token works once: redeeming google-id-token-1 a second time finds nothing and ends
            // in the error below.
            tokens_.erase(it);
        }
    }
    IdentityOutcome out;
    if (!script) {
        // The result stays at its default, Failed.
        out.error = "the credential is malformed or has expired";
        return out;
    }
    if (script->failAtIdentityStep) {
        out.result = script->result;
        out.error = script->error;
        return out;
    }
    // Scripts are stored only if they succeed or carry the identity-step flag, so one that gets
    // here is a success.
    IdentityUser user{script->userId, script->displayName};
    // Listeners finish before the outcome is returned, so they run ahead of the caller's
    // completion.
    SetUserAndNotify(user);
    out.result = ServiceResult::Success;
    out.user = user;
    return out;
}

void HeadlessIdentity::SignInWithGoogleCredential(const std::string& idToken, const std::string& accessToken,
                                                  IdentityCompletion completion) {
    calls_.Add(fmt::format("SignInWithGoogleCredential access={}", accessToken.empty() ? "none" : "given"));
    // The token is copied because the job runs after this call returns. The job also captures
    // this, so the object must outlive it.
    worker_->Post([this, idToken, completion = std::move(completion)] {
        IdentityOutcome out = CredentialSignIn(idToken);
        if (completion) completion(out);
    });
}

// Draws on the Apple queue whatever the provider id. The identity-step flag is not consulted, so a
// FailAtIdentity script ends here as an ordinary failure.
void HeadlessIdentity::SignInWithProvider(const ProviderSignIn& request, IdentityCompletion completion) {
    std::string scopes;
    // Commas go only between entries: email and name become "email,name".
    for (const auto& s : request.scopes) scopes += (scopes.empty() ? "" : ",") + s;
    std::string params;
    for (const auto& [k, v] : request.customParameters) params += (params.empty() ? "" : ",") + k + "=" + v;
    calls_.Add(fmt::format("SignInWithProvider {} scopes={} params={}", request.providerId, scopes, params));
    // Taken now rather than in the job, so scripts pair with calls in the order the calls are
    // made.
    SignInScript script = NextScript(apple_);
    worker_->Post([this, script, completion = std::move(completion)] {
        IdentityOutcome out;
        out.result = script.result;
        out.error = script.error;
        if (script.result == ServiceResult::Success) {
            IdentityUser user{script.userId, script.displayName};
            SetUserAndNotify(user);
            out.user = user;
        }
        if (completion) completion(out);
    });
}

void HeadlessIdentity::SignInWithAppleCredential(const std::string& identityToken, const std::string& rawNonce,
                                                 IdentityCompletion completion) {
    // Only the nonce's length is recorded; the outcome depends on the identity token alone.
    calls_.Add(fmt::format("SignInWithAppleCredential nonce={}", rawNonce.size()));
    worker_->Post([this, identityToken, completion = std::move(completion)] {
        IdentityOutcome out = CredentialSignIn(identityToken);
        if (completion) completion(out);
    });
}

void HeadlessIdentity::UpdateDisplayName(const std::string& name, std::function<void(ServiceResult)> completion) {
    calls_.Add("UpdateDisplayName");
    worker_->Post([this, name, completion = std::move(completion)] {
        // Stays Failed when nobody is signed in by the time the job runs.
        ServiceResult r = ServiceResult::Failed;
        {
            std::lock_guard lock(mutex_);
            if (user_) {
                user_->displayName = name;
                r = ServiceResult::Success;
            }
        }
        if (completion) completion(r);
    });
}

void HeadlessIdentity::SignOut() {
    calls_.Add("SignOut");
    // Listeners are notified even if there was no user to sign out.
    worker_->Post([this] { SetUserAndNotify(std::nullopt); });
}

void HeadlessIdentity::DeleteUser(std::function<void(ServiceResult)> completion) {
    calls_.Add("DeleteUser");
    worker_->Post([this, completion = std::move(completion)] {
        // CurrentUser releases the lock before SetUserAndNotify takes it again. Without a user
        // nothing is notified and the result is Failed.
        bool had = CurrentUser().has_value();
        if (had) SetUserAndNotify(std::nullopt);
        if (completion) completion(had ? ServiceResult::Success : ServiceResult::Failed);
    });
}

bool HeadlessIdentity::IsConfigured() const {
    std::lock_guard lock(mutex_);
    return configured_;
}

void HeadlessIdentity::Configure(const GoogleSignInConfig& config) {
    calls_.Add(fmt::format("ConfigureGoogle email={} idToken={} client={}", config.requestEmail,
                           config.requestIdToken, config.webClientId.empty() ? "none" : "set"));
    // Only the fact of being configured is kept; the settings themselves go no further than the
    // call record.
    std::lock_guard lock(mutex_);
    configured_ = true;
}

void HeadlessIdentity::SignIn(std::function<void(const GoogleSignInOutcome&)> completion) {
    calls_.Add("GoogleSignIn");
    // The script is used up even if the sign-in then fails for lack of configuration.
    SignInScript script = NextScript(google_);
    GoogleSignInOutcome out;
    // A failure meant for the identity step passes the provider step and takes the branch that
    // issues a token.
    if (script.result != ServiceResult::Success && !script.failAtIdentityStep) {
        out.result = script.result;
        out.error = script.error;
    } else {
        std::lock_guard lock(mutex_);
        if (!configured_) {
            out.result = ServiceResult::Failed;
            out.error = "the Google sign-in is not configured";
        } else {
            out.result = ServiceResult::Success;
            // The counter is shared with Apple: if this gives google-id-token-1, the next Apple
            // login gives apple-id-token-2.
            out.idToken = fmt::format("google-id-token-{}", nextToken_++);
            tokens_[out.idToken] = script;
        }
    }
    worker_->Post([out, completion = std::move(completion)] {
        if (completion) completion(out);
    });
}

void HeadlessIdentity::LoginWithAppleId(const std::string& hashedNonce, bool requestFullName, bool requestEmail,
                                        std::function<void(const AppleLoginOutcome&)> completion) {
    calls_.Add(fmt::format("LoginWithAppleId nonce={} fullName={} email={}", hashedNonce.size(), requestFullName,
                           requestEmail));
    SignInScript script = NextScript(apple_);
    AppleLoginOutcome out;
    // Same split as in SignIn, but a provider failure is reported as a numeric code and the
    // script's error text is not passed on.
    if (script.result != ServiceResult::Success && !script.failAtIdentityStep) {
        out.ok = false;
        out.errorCode = script.nativeErrorCode;
    } else {
        std::lock_guard lock(mutex_);
        out.ok = true;
        out.authorizationCode = fmt::format("apple-code-{}", nextToken_);
        // The code and the token share one number, so the counter advances only here: apple-code-1
        // goes with apple-id-token-1. Only the identity token can be redeemed later.
        out.identityToken = fmt::format("apple-id-token-{}", nextToken_++);
        out.fullName = requestFullName ? script.displayName : std::string();
        tokens_[out.identityToken] = script;
    }
    worker_->Post([out, completion = std::move(completion)] {
        if (completion) completion(out);
    });
}

void HeadlessIdentity::Update() {
    std::lock_guard lock(mutex_);
    ++nativeUpdates_;
}

}  // namespace platform
