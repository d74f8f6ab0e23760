#pragma once
// What the battle asks of the developer enemy test scene, which links after it: whether its
// settings panel is open. The scene installs the question while it lives; without it the
// answer is no.
#include <functional>

namespace qm {

class EnemyTestProbe {
public:
    static inline std::function<bool()> _isSettingUIOpen;
    static bool IsSettingUIOpen();
};

}  // namespace qm
