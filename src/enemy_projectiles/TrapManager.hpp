#pragma once
// TrapManager: prepares the traps on its level object and the active objects below it, once,
// before its first frame.
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace qm {

class Trap;

class TrapManager : public platform::Component {
public:
    std::vector<platform::Ref<Trap>> _listTrap;

    void Start() override;
};

}  // namespace qm
