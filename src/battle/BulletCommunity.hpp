#pragma once
// BulletCommunity: the hit group of one volley (shotgun pellets, a launcher's shell and blast,
// a sniper shot passing through enemies): only its first counted hit fills the skill gauge.
#include <algorithm>
#include <vector>

#include "platform/core/Log.hpp"

namespace qm {

template <typename T>
class BulletCommunity {
public:
    std::vector<T*> _listChild;
    bool _bCollisionCheck = false;
    bool _bUsed = false;

    void AddChild(T* child) {
        if (std::find(_listChild.begin(), _listChild.end(), child) != _listChild.end()) {
            platform::LogInfo("Child already.");
            return;
        }
        _listChild.push_back(child);
    }
    void DeleteChild(T* child) {
        std::erase(_listChild, child);
        if (_listChild.empty()) Reset();
    }
    void Reset() {
        _bCollisionCheck = false;
        _bUsed = false;
        _listChild.clear();
    }
    void Collision() { _bCollisionCheck = true; }
    bool IsCollision() const { return _bCollisionCheck; }
    void Use() { _bUsed = true; }
    bool IsUsed() const { return _bUsed; }
};

}  // namespace qm
