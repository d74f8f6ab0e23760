// The failure texts of AdManager, apart from the account model (the two headers clash).
#include <fmt/format.h>

#include "foundation/localization/LocalizingManager.hpp"
#include "online/services/AdManager.hpp"

namespace qm {

std::string AdManager::FailMessage(VideoShowFail eFail, const std::string& strFailMsg) {
    auto text = [](const char* key) {
        return LocalizingManager::_this ? LocalizingManager::_this->GetLocalizingValue(key) : std::string(key);
    };
    switch (eFail) {
        case VideoShowFail::Unloaded: return text("local0010");
        case VideoShowFail::Loading: return text("local0009");
        case VideoShowFail::LoadFailedError:
            if (strFailMsg == "100") return fmt::format("{0} (code : {1})", text("local0008"), strFailMsg);
            return fmt::format("Fail (code : {0})", strFailMsg);
    }
    return {};
}

}  // namespace qm
