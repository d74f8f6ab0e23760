/*
 * Merges meshes by joining their vertex lists and shifting each part's indices by the number of
 * vertices placed before it.
 */
#include "platform/render/Mesh.hpp"

namespace platform {

void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    std::vector<Vector3> verts;
    std::vector<std::vector<int>> subs;
    if (mergeSubMeshes) subs.emplace_back();
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        // After a part with 4 vertices the base is 4, so index 2 of the next part becomes 6.
        int base = static_cast<int>(verts.size());
        for (const Vector3& v : part.mesh->vertices) verts.push_back(Vector3(part.transform * Vector4(v, 1.0f)));
        for (const auto& sub : part.mesh->subMeshes) {
            if (!mergeSubMeshes) subs.emplace_back();
            for (int i : sub) subs.back().push_back(base + i);
        }
    }
    // Assigned only at the end, so this mesh can itself be one of the parts.
    vertices = std::move(verts);
    subMeshes = std::move(subs);
}

}  // namespace platform
