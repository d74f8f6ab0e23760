#pragma once
// PushManager: registers with push messaging and uploads the device's registration token once
// the player's user id is known; owns the game's notification channel, clears every
// notification when the app starts and schedules the push table's reminders when it quits.
// Token and message events arrive on the service thread; the upload starts on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/DateTime.hpp"

namespace qm {

enum class PushChannel : int32_t { SERVER_NOTIFY = 0, LOCAL_ENERGY = 1, LOCAL_PLAY_1 = 2, LOCAL_PLAY_7 = 3, END = 4 };

struct PushInbox;

class PushManager : public platform::Component {
public:
    static inline platform::Ref<PushManager> _this;

    std::string _strChannel;  // from the settings: "Tarblen_Quenmark"
    std::string PushId;
    std::vector<PushData> _listPushData;

    PushManager();
    ~PushManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void DeleteBadge();
    void CreateChannel();
    void AllPush_Local();
    void CreateNotification(PushChannel eType, const platform::DateTime& date, const std::string& strTitle,
                            const std::string& strText);

    // Uploads are started by the main thread for each token the service delivered.
    static platform::Routine IEPushInfo(std::string strToken);

private:
    void StartPushService();
    std::shared_ptr<PushInbox> inbox_;
    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
};

}  // namespace qm
