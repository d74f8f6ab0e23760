#pragma once
// The federated identity service (one signed-in user kept across app runs), the Google
// sign-in service that hands out an id token, and the platform's native Apple sign-in.
// Completions and the state-changed event arrive on a service thread: receivers record the
// outcome and act on the main thread.
//
// HeadlessIdentity plays all three from scripted outcomes: a sign-in succeeds with a user
// id, fails with a message, or is cancelled; an outcome may also be set to fail at the
// identity step after the provider's own step succeeded.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ServiceCalls.hpp"

namespace platform {

class ServiceWorker;

struct IdentityUser {
    std::string userId;
    std::string displayName;
};

struct IdentityOutcome {
    ServiceResult result = ServiceResult::Failed;
    std::optional<IdentityUser> user;  // set on success
    std::string error;                 // the service's failure text
};
using IdentityCompletion = std::function<void(const IdentityOutcome&)>;

struct ProviderSignIn {
    std::string providerId;
    std::vector<std::string> scopes;
    std::vector<std::pair<std::string, std::string>> customParameters;
};

class IdentityService {
public:
    virtual ~IdentityService() = default;
    // The user signed in now (kept between app runs), or none.
    virtual std::optional<IdentityUser> CurrentUser() const = 0;
    // `handler` runs after each change of the current user; the id unsubscribes it.
    virtual int SubscribeStateChanged(std::function<void()> handler) = 0;
    virtual void UnsubscribeStateChanged(int id) = 0;
    virtual void SignInWithGoogleCredential(const std::string& idToken, const std::string& accessToken,
                                            IdentityCompletion completion) = 0;
    virtual void SignInWithProvider(const ProviderSignIn& request, IdentityCompletion completion) = 0;
    virtual void SignInWithAppleCredential(const std::string& identityToken, const std::string& rawNonce,
                                           IdentityCompletion completion) = 0;
    virtual void UpdateDisplayName(const std::string& name, std::function<void(ServiceResult)> completion) = 0;
    virtual void SignOut() = 0;
    // Asks to delete the current user; the completion may be absent.
    virtual void DeleteUser(std::function<void(ServiceResult)> completion) = 0;
    // The service's provider id for Apple.
    virtual std::string AppleProviderId() const = 0;
};

struct GoogleSignInConfig {
    std::string webClientId;
    bool requestEmail = false;
    bool requestIdToken = false;
};

struct GoogleSignInOutcome {
    ServiceResult result = ServiceResult::Failed;
    std::string idToken;
    std::string error;
};

class GoogleSignInService {
public:
    virtual ~GoogleSignInService() = default;
    virtual bool IsConfigured() const = 0;
    virtual void Configure(const GoogleSignInConfig& config) = 0;
    virtual void SignIn(std::function<void(const GoogleSignInOutcome&)> completion) = 0;
};

struct AppleLoginOutcome {
    bool ok = false;
    std::string authorizationCode;
    std::string identityToken;
    std::string fullName;  // empty when Apple did not return it
    int errorCode = 0;     // on failure
};

class NativeAppleSignIn {
public:
    virtual ~NativeAppleSignIn() = default;
    virtual void LoginWithAppleId(const std::string& hashedNonce, bool requestFullName, bool requestEmail,
                                  std::function<void(const AppleLoginOutcome&)> completion) = 0;
    // The per-frame update the native service asks for.
    virtual void Update() = 0;
};

// ---- headless

struct SignInScript {
    ServiceResult result = ServiceResult::Success;
    std::string userId;
    std::string displayName;
    std::string error;              // failure text
    bool failAtIdentityStep = false;  // the provider's step succeeds, the identity sign-in ends with `result`
    int nativeErrorCode = 1000;     // the native Apple service's error code for a failure there

    static SignInScript Succeed(std::string userId, std::string displayName = {});
    static SignInScript Fail(std::string error);
    static SignInScript Cancel();
    static SignInScript FailAtIdentity(std::string error);
};

class HeadlessIdentity : public IdentityService, public GoogleSignInService, public NativeAppleSignIn {
public:
    explicit HeadlessIdentity(std::shared_ptr<ServiceWorker> worker);

    // ---- scripting (any thread)
    void ScriptGoogle(SignInScript script);
    void ScriptApple(SignInScript script);
    // The user the service kept from an earlier run.
    void SetCurrentUser(std::optional<IdentityUser> user);
    const ServiceCalls& calls() const { return calls_; }
    int nativeUpdates() const;

    // ---- IdentityService
    std::optional<IdentityUser> CurrentUser() const override;
    int SubscribeStateChanged(std::function<void()> handler) override;
    void UnsubscribeStateChanged(int id) override;
    void SignInWithGoogleCredential(const std::string& idToken, const std::string& accessToken,
                                    IdentityCompletion completion) override;
    void SignInWithProvider(const ProviderSignIn& request, IdentityCompletion completion) override;
    void SignInWithAppleCredential(const std::string& identityToken, const std::string& rawNonce,
                                   IdentityCompletion completion) override;
    void UpdateDisplayName(const std::string& name, std::function<void(ServiceResult)> completion) override;
    void SignOut() override;
    void DeleteUser(std::function<void(ServiceResult)> completion) override;
    std::string AppleProviderId() const override { return "apple.com"; }

    // ---- GoogleSignInService
    bool IsConfigured() const override;
    void Configure(const GoogleSignInConfig& config) override;
    void SignIn(std::function<void(const GoogleSignInOutcome&)> completion) override;

    // ---- NativeAppleSignIn
    void LoginWithAppleId(const std::string& hashedNonce, bool requestFullName, bool requestEmail,
                          std::function<void(const AppleLoginOutcome&)> completion) override;
    void Update() override;

private:
    SignInScript NextScript(std::deque<SignInScript>& queue);
    // On the worker: the outcome of an identity sign-in by a token handed out earlier.
    IdentityOutcome CredentialSignIn(const std::string& token);
    void SetUserAndNotify(std::optional<IdentityUser> user);

    std::shared_ptr<ServiceWorker> worker_;
    mutable std::mutex mutex_;
    std::deque<SignInScript> google_;
    std::deque<SignInScript> apple_;
    std::map<std::string, SignInScript> tokens_;  // handed-out token to the outcome it carries
    std::optional<IdentityUser> user_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
    int nextToken_ = 1;
    bool configured_ = false;
    int nativeUpdates_ = 0;
    ServiceCalls calls_;
};

}  // namespace platform
