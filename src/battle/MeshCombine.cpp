/*
 * Collects the child meshes with their world matrices, switches their objects off and bakes one
 * new mesh from them.
 */
#include "battle/MeshCombine.hpp"

#include "platform/render/Mesh.hpp"

namespace qm {

void MeshCombine::Start() {
    if (!_goMeshParent) return;
    std::vector<platform::Mesh::CombineInstance> parts;
    for (auto* filter : _goMeshParent->GetComponentsInChildren<platform::MeshFilter>(false)) {
        // This object may itself lie under the parent; its own mesh must not go into the merge.
        if (filter->gameObject() == gameObject()) continue;
        parts.push_back({filter->sharedMesh, filter->transform()->localToWorldMatrix()});
        filter->gameObject()->SetActive(false);
    }
    auto* own = GetComponent<platform::MeshFilter>();
    if (!own) own = gameObject()->AddComponent<platform::MeshFilter>();
    own->sharedMesh = std::make_shared<platform::Mesh>();
    own->sharedMesh->CombineMeshes(parts, true);
    gameObject()->SetActive(true);
}

}  // namespace qm
