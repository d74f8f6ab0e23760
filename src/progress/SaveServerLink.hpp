#pragma once
// What the save store needs of the game-server client. The server layer links above this
// library, so its client installs itself here (ServerDataManager::SetServerLink) and removes
// itself before it goes; tests install a fake.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "progress/SaveGameData.hpp"

namespace qm {

class SaveServerLink {
public:
    virtual ~SaveServerLink() = default;

    // Posts the save request with the items. The completion (may be empty) is called with true
    // once the server confirmed; a failed request goes to the server layer's error handling and
    // the completion is never called with false.
    virtual void Send_SetGameData(std::vector<SetGameDataInfo2> listData, std::function<void(bool)> actionSaveDataFinish,
                                  bool bRetry) = 0;
    // The same, and the refusal (may be empty) is called once if the server refuses the request
    // with a code that offers no retry: the caller can offer its own way on. A client that
    // cannot tell refusals apart sends it as above and never calls it.
    virtual void Send_SetGameDataRefusable(std::vector<SetGameDataInfo2> listData,
                                           std::function<void(bool)> actionSaveDataFinish,
                                           std::function<void()> actionRefused) {
        (void)actionRefused;
        Send_SetGameData(std::move(listData), std::move(actionSaveDataFinish), false);
    }

    // A part that the server listed could not be used (empty or unreadable download). Sign-in
    // must not go on: the server layer offers retry or quit, and nothing is uploaded meanwhile.
    virtual void StopSignIn_RetryOrQuit(int32_t iSaveType, const std::string& strReason) = 0;
};

}  // namespace qm
