/*
 * Runs Apple sign-in by two routes, the identity service's provider flow and the native login
 * followed by a credential exchange. The callbacks of both leave their outcome in the shared
 * inbox, and Update drains it, stores the user and calls _actionResult. A new sign-in replaces
 * that action, so one result action is held at a time.
 */
#include "online/services/AppleSignInManager.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fmt/format.h>

#include "foundation/core/FunctionManager.hpp"
#include "online/services/SignInInbox.hpp"
#include "platform/core/World.hpp"
#include "platform/services/Services.hpp"

namespace qm {

namespace {
constexpr std::string_view kNonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
// Keeps the `b < 64` test in GenerateRandomString equal to a bounds check on this alphabet.
static_assert(kNonceAlphabet.size() == 64);
constexpr int kAppleRequest = 1;  // the latest caller takes every Apple result
}  // namespace

// Shared ownership lets the callbacks hold weak pointers: one that arrives after this component is
// gone finds no inbox and returns.
AppleSignInManager::AppleSignInManager() : inbox_(std::make_shared<SignInInbox>()) {}

AppleSignInManager::~AppleSignInManager() = default;

void AppleSignInManager::Awake() {
    _this = this;
    auto& services = world().Get<platform::Services>();
    _appleAuthManager = services.nativeAppleSignIn();
    Attach(services.identity(), inbox_);
}

void AppleSignInManager::OnDestroy() {
    Detach();
    if (_this.get() == this) _this = nullptr;
}

void AppleSignInManager::SignIn(SignInResultAction actionResult) {
    _actionResult = std::move(actionResult);
    {
        // Drops outcomes not yet delivered, so that the new caller isn't handed the result of an
        // attempt that had already finished.
        std::lock_guard lock(inbox_->mutex);
        inbox_->done.clear();  // _bLoginFinish cleared
    }
    platform::ProviderSignIn request;
    request.providerId = auth->AppleProviderId();
    request.scopes = {"email", "name"};
    request.customParameters = {{"language", "ko"}};
    std::weak_ptr<SignInInbox> inbox = inbox_;
    auth->SignInWithProvider(request, [inbox](const platform::IdentityOutcome& o) {
        auto box = inbox.lock();
        if (!box) return;
        // The order matters: cancellation has its own message, and a result without a user counts
        // as an error, so o.user is dereferenced only when present.
        if (o.result == platform::ServiceResult::Cancelled)
            box->Finish(kAppleRequest, false, "SignInWithProviderAsync was canceled.");
        else if (o.result == platform::ServiceResult::Failed || !o.user)
            box->Finish(kAppleRequest, false, "SignInWithProviderAsync encountered an error: " + o.error);
        else
            box->Finish(kAppleRequest, true,
                        fmt::format("User signed in successfully: {} ({})", o.user->displayName, o.user->userId),
                        o.user);
    });
}

void AppleSignInManager::SignIn_IOS(SignInResultAction actionResult) {
    _actionResult = std::move(actionResult);
    {
        std::lock_guard lock(inbox_->mutex);
        inbox_->done.clear();
    }
    SignIn_IOS_Ostrevik();
}

void AppleSignInManager::SignIn_IOS_Ostrevik() {
    if (!_appleAuthManager) {
        // Goes through the inbox like other outcomes, so the caller hears of it from Update and
        // not from inside SignIn_IOS.
        inbox_->Finish(kAppleRequest, false, "Apple sign-in is not offered on this platform");
        return;
    }
    // The native login gets only the hash, while the identity service later gets the raw nonce,
    // which it can hash and compare with the one in Apple's token. Both must come from the same
    // attempt, so rawNonce travels in the callback.
    std::string rawNonce = GenerateRandomString(32);
    std::string hashed = GenerateSHA256NonceFromRawNonce(rawNonce);
    std::weak_ptr<SignInInbox> inbox = inbox_;
    platform::IdentityService* identity = auth;
    _appleAuthManager->LoginWithAppleId(hashed, true, true, [inbox, identity, rawNonce](const platform::AppleLoginOutcome& a) {
        auto box = inbox.lock();
        if (!box) return;
        if (!a.ok) {
            // The caller always hears back: a native error is a failed sign-in with its code.
            box->Finish(kAppleRequest, false, fmt::format("Apple sign eroor : {}", a.errorCode));
            return;
        }
        // Copied because the name comes with the native login but is needed after the credential
        // exchange, when `a` may no longer exist.
        std::string fullName = a.fullName;
        identity->SignInWithAppleCredential(
            a.identityToken, rawNonce, [inbox, identity, fullName](const platform::IdentityOutcome& o) {
                auto box = inbox.lock();
                if (!box) return;
                if (o.result == platform::ServiceResult::Cancelled) {
                    box->Finish(kAppleRequest, false, "SignInWithCredentialAsync was canceled.");
                    return;
                }
                if (o.result == platform::ServiceResult::Failed || !o.user) {
                    box->Finish(kAppleRequest, false, "SignInWithCredentialAsync encountered an error: " + o.error);
                    return;
                }
                auto user = *o.user;
                std::string message =
                    fmt::format("Apple User signed in successfully: {} ({})", user.displayName, user.userId);
                // Without a name there is nothing to update, so the sign-in finishes here with the
                // profile as it stands.
                if (fullName.empty()) {
                    box->Finish(kAppleRequest, true, message, user);
                    return;
                }
                // The sign-in has already succeeded, so a failed rename still finishes as a
                // success; only the local copy of the user keeps its former display name.
                identity->UpdateDisplayName(fullName, [inbox, user, message, fullName](platform::ServiceResult r) mutable {
                    auto box = inbox.lock();
                    if (!box) return;
                    if (r == platform::ServiceResult::Success) user.displayName = fullName;
                    box->Finish(kAppleRequest, true, message, user);
                });
            });
    });
}

void AppleSignInManager::Update() {
    std::vector<SignInInbox::Done> done;
    bool changed = false;
    {
        std::lock_guard lock(inbox_->mutex);
        // Swapping empties the inbox under the lock and leaves the actions to run without it, so
        // an action can call SignIn, which takes the lock itself.
        done.swap(inbox_->done);
        changed = std::exchange(inbox_->stateChanged, false);
    }
    if (changed) AuthStateChanged();
    for (auto& d : done) {
        // A failed attempt leaves the previous user in place.
        if (d.result && d.user) user = d.user;
        if (_actionResult) _actionResult(d.result, d.message);
    }
    // Runs after the drain, so an outcome produced during this call is delivered by the next
    // Update.
    if (_appleAuthManager) _appleAuthManager->Update();
}

// True only from the arrival of an outcome until Update drains it or a new sign-in clears it.
bool AppleSignInManager::_bLoginFinish() const {
    std::lock_guard lock(inbox_->mutex);
    return !inbox_->done.empty();
}
bool AppleSignInManager::_bLoginResult() const {
    std::lock_guard lock(inbox_->mutex);
    return !inbox_->done.empty() && inbox_->done.back().result;
}
std::string AppleSignInManager::_strLoginResult() const {
    std::lock_guard lock(inbox_->mutex);
    return inbox_->done.empty() ? std::string() : inbox_->done.back().message;
}


std::string AppleSignInManager::GenerateRandomString(int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<size_t>(length));
    while (static_cast<int>(out.size()) < length) {
        unsigned char bytes[16];
        if (RAND_bytes(bytes, sizeof bytes) != 1) continue;
        for (unsigned char b : bytes) {
            if (static_cast<int>(out.size()) >= length) break;
            // Bytes of 64 and above are dropped, which leaves each character equally likely: 10
            // gives 'A', 200 gives nothing. About a quarter pass, so 16 bytes yield some 4
            // characters and a 32-character nonce takes about 8 rounds.
            if (b < 64) out.push_back(kNonceAlphabet[b]);
        }
    }
    return out;
}

std::string AppleSignInManager::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest, &len, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    hex.reserve(len * 2);
    // Two digits per byte, zero-padded, so 10 becomes "0a" and the 32-byte digest becomes 64
    // characters.
    for (unsigned int i = 0; i < len; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

}  // namespace qm
