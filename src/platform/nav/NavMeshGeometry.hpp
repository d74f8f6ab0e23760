#pragma once
// The input of a navigation mesh build: a room's floor and obstacle geometry as triangles.
// Content adds floors (walkable where flat enough) and solid blockers; anything solid above
// a floor that an agent cannot step onto or stand under cuts the walkable area.
#include <vector>

#include "platform/core/Math.hpp"

namespace platform {

class NavMeshGeometry {
public:
    // Triangles by vertex index, either winding. A walkable triangle is walkable where its
    // slope allows; a blocking one never is (its top does not become a walkable island).
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices, bool walkable = true);
    // A solid box (full edge lengths `size`), turned by `rotation` about its centre. A blocking
    // box is solid through: the floor it stands on is covered, however wide it is.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = math::kIdentity,
                bool walkable = false);
    // A flat walkable rectangle at height y, from (minX, minZ) to (maxX, maxZ).
    void AddFloor(float minX, float minZ, float maxX, float maxZ, float y = 0);

    bool empty() const { return indices_.empty(); }
    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<bool>& walkable() const { return walkable_; }  // per triangle
    struct SolidBox {
        Vector3 center;
        Vector3 size;
        Quaternion rotation;
    };
    // The blocking boxes, whose insides the build fills (triangles alone only give their faces).
    const std::vector<SolidBox>& solids() const { return solids_; }
    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }

private:
    int AddVertex(const Vector3& v);
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<bool> walkable_;
    std::vector<SolidBox> solids_;
    Vector3 min_{0, 0, 0}, max_{0, 0, 0};
};

}  // namespace platform
