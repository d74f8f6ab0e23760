#pragma once
// A polyline: points, widths and colours along it.
#include <vector>

#include "platform/render/Renderer.hpp"

namespace platform {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // An index outside the line is an error in the log and changes nothing.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
    const std::vector<Vector3>& positions() const { return points_; }

    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;
    int numCornerVertices = 0;
    int numCapVertices = 0;

private:
    std::vector<Vector3> points_;
};

}  // namespace platform
