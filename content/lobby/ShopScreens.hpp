#pragma once
// The shop's screen builders beyond the lobby's list: the box result popups of the shop tab.
#include "content/lobby/LobbyScreens.hpp"

namespace qm {
class MainScene_Shop;
}

namespace content::lobby {

// BoxResultPopups.cpp: the one-box and ten-box result popups, handed to the shop tab.
void BuildBoxResultPopups(LobbyScene& s, qm::MainScene_Shop& shop);

}  // namespace content::lobby
