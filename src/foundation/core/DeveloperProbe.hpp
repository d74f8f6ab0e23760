#pragma once
// What the game asks of the developer tools, which link after every game layer: whether the
// enemy test scene's settings panel is open (the battle's stat panel and skill test ask), and the
// lobby test host's menu (the options screen's test-menu button opens it). Each tool installs
// its answer while it lives; without one the panel is closed and the button does nothing.
#include <functional>

namespace qm {

class DeveloperProbe {
public:
    static inline std::function<bool()> _isSettingUIOpen;
    static inline std::function<void()> _openTestMenu;

    static bool IsSettingUIOpen();
    // Shows the lobby test host's menu; false when the scene carries no host.
    static bool OpenTestMenu();
};

}  // namespace qm
