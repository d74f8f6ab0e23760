#pragma once
// Popup_Update: a newer version is required. Exit opens the store page and quits; the back
// key quits.
#include <string>

#include "platform/core/Component.hpp"

namespace qm {

class Popup_Update : public platform::Component {
public:
    std::string _strUrl;

    void OnEnable() override;
    void OnDisable() override;

    void BtnExit();
    void BackAciton();
};

}  // namespace qm
