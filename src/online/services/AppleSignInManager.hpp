#pragma once
// AppleSignInManager: signs the player in to the identity service with Apple (platform type
// "3"). The outcome of a sign-in is written, then `_bLoginFinish` set; the per-frame step
// hands it to the latest caller on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online/services/GoogleSignInManager.hpp"
#include "online/services/IdentityUserState.hpp"
#include "platform/core/Component.hpp"
#include "platform/services/IdentityService.hpp"

namespace qm {

class AppleSignInManager : public platform::Component, public IdentityUserState {
public:
    static inline platform::Ref<AppleSignInManager> _this;

    SignInResultAction _actionResult;
    platform::NativeAppleSignIn* _appleAuthManager = nullptr;  // none where Apple sign-in is not native

    AppleSignInManager();
    ~AppleSignInManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The provider route (the identity service's Apple web sign-in).
    void SignIn(SignInResultAction actionResult);
    // The native route, where the platform offers one; without it the result is a failure.
    void SignIn_IOS(SignInResultAction actionResult);

    // A sign-in's outcome as the per-frame step will deliver it (read under the inbox lock).
    bool _bLoginFinish() const;
    bool _bLoginResult() const;
    std::string _strLoginResult() const;

    // 32 characters from a fixed 64-character alphabet, drawn from a cryptographic source.
    static std::string GenerateRandomString(int length);
    // SHA-256 of the UTF-8 bytes, lowercase hexadecimal.
    static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);

private:
    void SignIn_IOS_Ostrevik();
    std::shared_ptr<SignInInbox> inbox_;
};

}  // namespace qm
