#pragma once
// BackBtnManager: the device back key runs the action on top of one stack. A popup pushes its
// close action when it opens and removes it when it closes; the scene's own action lies at the
// bottom (the quit question in the lobby, the pause popup in a battle, none on the title).
// The stack is armed 0.3 s after each scene's initialisation and can be suspended.
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Component.hpp"

namespace qm {

// A callback that compares by its target and method, so a popup's close handler is never on
// the stack twice. A target that is gone makes the call do nothing.
struct BackAction {
    const void* target = nullptr;
    std::string method;
    std::function<void()> call;

    template <typename C>
    static BackAction Of(C* self, void (C::*fn)()) {
        BackAction a;
        a.target = self;
        char bytes[sizeof(fn)];
        std::memcpy(bytes, &fn, sizeof(fn));
        a.method = std::string(typeid(C).name()) + std::string(bytes, sizeof(fn));
        platform::Ref<C> ref(self);
        a.call = [ref, fn] {
            if (C* c = ref.get()) (c->*fn)();
        };
        return a;
    }
    // A named action of a target (for callers without a method of their own).
    static BackAction Named(const void* target, std::string name, std::function<void()> call) {
        return BackAction{target, std::move(name), std::move(call)};
    }
    bool operator==(const BackAction& o) const { return target == o.target && method == o.method; }
};

class BackBtnManager : public Manager<BackBtnManager> {
public:
    // Where the base actions lead. The lobby's and the battle's popup registries belong to later
    // layers: each installs its call when it is created and removes it when destroyed.
    using OpenYesNo = std::function<void(const std::string& strTitle, const std::string& strText,
                                         std::function<void()> actionYes, std::function<void()> actionNo,
                                         const std::string& strYes, const std::string& strNo)>;
    static inline OpenYesNo _openLobbyYesNo;        // MainScene_PopupManager::PopupOpen_Normal_YesOk
    static inline std::function<void()> _openPause;  // PopupManager::PopupPause
    static inline const bool _resetWithWorld = GameState::AddReset(+[] {
        _openLobbyYesNo = nullptr;
        _openPause = nullptr;
    });

    std::optional<std::vector<BackAction>> _listBackAction;
    bool _bInit = false;
    bool _bStop = false;

    BackBtnManager();
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init_Title();
    void Init();
    void Init_InGame();
    void Init2();

    void SetAction(const BackAction& actionExit);
    void DeleteAction(const BackAction& actionExit);
    void StopBack();
    void StartBack();

    void PopupMainScene();
    void PopupInGame();

private:
    void Reset(std::optional<BackAction> base);
};

}  // namespace qm
