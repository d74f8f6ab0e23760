#pragma once
// TitleStandIn: stands for the title's manager until the title is built: it writes the run
// parameters of the developer walk (by default the lobby from the title) and loads
// "LoadingScene" in place of the open scenes, allowing its activation once it reached 90%.
#include "platform/core/Component.hpp"

namespace content::scenes {

class TitleStandIn : public platform::Component {
public:
    void Start() override;
};

}  // namespace content::scenes
