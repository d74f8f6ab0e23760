#pragma once
// The unattended player of `quenmark --autoplay`: a test and demo harness that plays a run as
// a person would, through the input queue only (the same queue scripts feed). In a room it
// keeps out of warned areas, walks toward the nearest enemy until the weapon holds a target and
// then stands to let it fire, casts the skill when the gauge is full, and once the room is
// clear picks up the drops and walks to the open gate (through the NPC waiting there). It takes
// the first card of every offer and the first answer of every popup, after the second a person
// needs to read it. Per room it traces what happened there, as "autoplay: ..." lines, ending with
// the enemy numbers met in the room.
//
// It reads the battle through the managers' own handles, finds popup buttons only while a
// popup is up and asks the navigation mesh for a path four times a second, so an idle frame
// costs a few pointer checks and allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace qm {
class BulletManager;
class StageManager;
class WarningRange;
}  // namespace qm

namespace app {

class AutoPlayer {
public:
    // Before each frame: this frame's touches and keys.
    void BeforeFrame(platform::World& world);
    // After each frame: the room summaries.
    void AfterFrame(platform::World& world);

    // Rooms finished so far (for tests).
    int rooms() const { return rooms_; }
    // Chapters started from the lobby's start button (--runs); the road ends when the lobby is
    // idle after them.
    void SetRuns(int runs) { runs_ = runs; }
    // How the player leaves the app for a while (the device clock moved on); none: never.
    void SetAway(std::function<void(platform::World&, double)> away) { away_ = std::move(away); }
    bool finished() const { return finished_; }

private:
    struct Room {
        int number = -1;
        int kind = 0;
        int dropsSeen = 0;
        int offers = 0;
        int relicsAtStart = 0;  // the copies held when last seen; `relics` adds only what came since
        int damage = 0;
        std::string npc;
        double startTime = 0;
        std::vector<int> kinds;  // enemy numbers met, in the order first met
        // The counts as last seen, for a room whose battle is gone when it ends (the tutorial's).
        int spawned = 0, killed = 0, relics = 0;
    };

    // The lobby: its popups answered, its start button tapped while runs are left.
    bool Lobby(platform::World& world);
    void Battle(platform::World& world, qm::StageManager& stage);
    void SeeRoomCounts();
    bool Popups(platform::World& world);
    bool RelicOffer(platform::World& world);
    // The way to go: away from a warning, toward an enemy out of range, a drop, the NPC or the
    // gate; none (stand) when the weapon holds a target or nothing is left to do.
    bool Goal(platform::World& world, qm::StageManager& stage, platform::Vector3& goal, bool& flee);
    bool Danger(platform::World& world, const platform::Vector3& at, platform::Vector3& away);
    void FindWarnings();
    void Steer(platform::World& world, const platform::Vector3& from, const platform::Vector3& goal, bool direct);
    void Lift(platform::World& world);
    void TrackRoom(platform::World& world, qm::StageManager& stage);
    void EndRoom(platform::World& world);
    void Trace(platform::World& world, const std::string& line);

    // The move stick's finger.
    bool touching_ = false;
    double lastDown_ = -10;
    platform::Vector2 anchor_{540, 560};
    // The path toward the current goal, asked again four times a second.
    std::vector<platform::Vector3> path_;
    double pathAt_ = -10;
    platform::Vector3 pathGoal_{0, 0, 0};
    // Stuck on a wall: a sidestep for a moment.
    platform::Vector3 lastPos_{0, 0, 0};
    double stuckSince_ = -1;
    double sidestepUntil_ = -1;
    float sidestepSign_ = 1;
    // Warning areas, found again every quarter second; checked every frame.
    std::vector<platform::Ref<qm::WarningRange>> warnings_;
    double warningsAt_ = -10;
    // The ground markers of the enemy projectiles the projectile manager has made (read from
    // each new projectile's objects once).
    platform::Ref<qm::BulletManager> bulletsOf_;
    std::size_t bulletsRead_ = 0;
    std::vector<platform::Ref<qm::WarningRange>> projectileMarkers_;
    // A popup up since (unscaled seconds); taps wait a second as a reader would.
    double popupSince_ = -1;
    double offerSince_ = -1;
    int lastHp_ = -1;
    int lastHits_ = 0;
    double lastHitAt_ = 0;
    // Shots landing nothing: the spot with a clear line to the target, chosen for `spotFor_`.
    platform::Vector3 spot_{0, 0, 0};
    platform::Vector3 spotFor_{0, 0, 0};
    double spotAt_ = -10;
    std::vector<const void*> dropsKnown_;
    Room room_;
    int rooms_ = 0;
    int finishes_ = 0;
    bool deadTraced_ = false;
    // The lobby.
    int runs_ = 1;
    int runsStarted_ = 0;
    bool startTapped_ = false;  // the start button was tapped; a run counts once the lobby starts it
    double lobbySince_ = -1;
    const void* lobbyPopup_ = nullptr;
    bool finished_ = false;
    // After the runs: the log book, the season pass, an hour away, the idle reward (a step each).
    int visit_ = 0;
    std::function<void(platform::World&, double)> away_;
    // A visit of the lobby's own screens after the runs; false when none is left.
    bool Visit(platform::World& world);
};

}  // namespace app
