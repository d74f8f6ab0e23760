#pragma once
// GameState: the World's ownership of what the game keeps in statics.
//
// The run parameters (GameDataDefine), the server's addresses (ServerDefine), the game clock, the
// hooks the layers install for one another and every manager's `_this` are statics, so that every
// layer reaches them by the same name. They belong to the World all the same: GameState is the
// World's module that, when the last World holding it goes, puts each of them back to its
// fresh-start value, so no World sees what an earlier one left behind. A manager's `_this` whose
// object is gone is released with every World that goes.
//
// The owner of such statics registers its reset once, at program start (AddReset at namespace
// scope, next to the statics). A World takes GameState with its first manager (Manager<T>), with
// the content's registration, or with Attach.
#include <vector>

namespace platform {
class World;
}

namespace qm {

class GameState {
public:
    using Reset = void (*)();

    explicit GameState(platform::World& world);
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Makes the World hold the game's state (once; not while it is being torn down).
    static void Attach(platform::World& world);

    // A reset of statics, run when the last World holding GameState goes (in reverse order of
    // registration; a reset given twice counts once). Returns true, to register at namespace scope.
    static bool AddReset(Reset reset);
    // A release of handles to gone objects, run whenever a World holding GameState goes.
    static bool AddRelease(Reset release);

    // Worlds alive that hold GameState.
    static int Holders();
};

}  // namespace qm
