#pragma once
// GoogleSignInManager: signs the player in to the identity service with a Google account and
// hands out the identity user id (platform type "2"). The services complete on their own
// thread; the outcome is kept and the caller's result runs on the main thread, in Update.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "online/services/IdentityUserState.hpp"
#include "platform/core/Component.hpp"
#include "platform/services/IdentityService.hpp"

namespace qm {

using SignInResultAction = std::function<void(bool, std::string)>;

// What the service threads hand to the main thread; shared so a late completion never
// reaches a destroyed component.
struct SignInInbox;

class GoogleSignInManager : public platform::Component, public IdentityUserState {
public:
    static inline platform::Ref<GoogleSignInManager> _this;


    GoogleSignInManager();
    ~GoogleSignInManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // actionResult(success, message) runs once, on the main thread, when the sign-in ends.
    void SignIn(SignInResultAction actionResult);

private:
    std::shared_ptr<SignInInbox> inbox_;
    std::map<int, SignInResultAction> actions_;  // sign-ins in progress
    int nextRequest_ = 1;
};

}  // namespace qm
