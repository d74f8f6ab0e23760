#pragma once
// What the game asks of the phone's own apps: open an address in the system browser, hand a
// message to the share sheet. Returns at once; nothing is reported back. HeadlessSystemApps
// records each request.
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/ServiceCalls.hpp"

namespace platform {

struct ShareRequest {
    std::string chooserTitle;
    std::string mimeType;
    std::string subject;
    std::string text;
    friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

class SystemApps {
public:
    virtual ~SystemApps() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Share(const ShareRequest& request) = 0;
};

class HeadlessSystemApps : public SystemApps {
public:
    void OpenURL(const std::string& url) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(url);
    }
    void Share(const ShareRequest& request) override {
        std::lock_guard lock(mutex_);
        shared_.push_back(request);
    }
    std::vector<std::string> openedUrls() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    std::vector<ShareRequest> shares() const {
        std::lock_guard lock(mutex_);
        return shared_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::vector<ShareRequest> shared_;
};

}  // namespace platform
