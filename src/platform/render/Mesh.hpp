#pragma once
// Mesh data as far as the game handles it: vertices and triangle lists, and merging meshes
// placed by matrices into one.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> subMeshes;  // triangle indices per sub-mesh

    struct CombineInstance {
        std::shared_ptr<const Mesh> mesh;
        Matrix4 transform{1.0f};
    };
    // Replaces this mesh by the given ones placed by their matrices, as one sub-mesh or
    // keeping one sub-mesh per source sub-mesh.
    void CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace platform
