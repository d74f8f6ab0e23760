/*
 * Collects floors, boxes and loose triangles into flat arrays for a mesh build, growing the bounds
 * with each vertex. Boxes and floors are turned into triangles and pass through AddTriangles,
 * which keeps one walkable flag per triangle.
 */
#include "platform/nav/NavMeshGeometry.hpp"

namespace platform {

int NavMeshGeometry::AddVertex(const Vector3& v) {
    // The first vertex sets both bounds; growing them from their zero defaults would stretch the
    // box to the origin.
    if (vertices_.empty()) {
        min_ = max_ = v;
    } else {
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    // Three floats per vertex: after the second one, 6 / 3 - 1 gives index 1.
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavMeshGeometry::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                   bool walkable) {
    const int n = static_cast<int>(vertices.size());
    std::vector<int> mapped;
    mapped.reserve(vertices.size());
    // Incoming indices count from this call's own vertices, so they are mapped to positions in the
    // shared array.
    for (const Vector3& v : vertices) mapped.push_back(AddVertex(v));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index drops its triangle
        indices_.insert(indices_.end(), {mapped[static_cast<size_t>(a)], mapped[static_cast<size_t>(b)],
                                         mapped[static_cast<size_t>(c)]});
        walkable_.push_back(walkable);
    }
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation, bool walkable) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 is +x, -y, +z. The face
        // table below relies on this numbering.
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        v.push_back(center + rotation * local);
    }
    // Two triangles per face: -x, +x, -y, +y, -z, +z.
    std::vector<int> idx = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                            2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    AddTriangles(v, idx, walkable);
    if (!walkable) solids_.push_back({center, size, rotation});
}

void NavMeshGeometry::AddFloor(float minX, float minZ, float maxX, float maxZ, float y) {
    AddTriangles({{minX, y, minZ}, {maxX, y, minZ}, {maxX, y, maxZ}, {minX, y, maxZ}}, {0, 2, 1, 0, 3, 2}, true);
}

}  // namespace platform
