#pragma once
// Merges the static meshes under one object into the mesh of this object when the scene starts.
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class MeshCombine : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goMeshParent;
    void Start() override;
};

}  // namespace qm
