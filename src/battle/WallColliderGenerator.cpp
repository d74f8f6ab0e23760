/*
 * Builds physics shapes along a line renderer's points and keeps their size in step with the
 * height and radius fields. CreateCollider clears the earlier shapes, then puts the capsules on
 * this object and the boxes on children of it. UpdateHeightRadius resizes what is there without
 * reading the points again. Every child of this object is taken to be one of the boxes, so an
 * unrelated child would be resized or destroyed with them.
 */
#include "battle/WallColliderGenerator.hpp"

#include <glm/geometric.hpp>

#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/render/Material.hpp"

namespace qm {

void WallColliderGenerator::OnEnableCallback() {
    lineRenderer = GetComponent<platform::LineRenderer>();
    if (!lineRenderer) return;
    lineRenderer->receiveShadows = false;
    // CreateCollider uses the points as local coordinates, so the line has to be drawn in local
    // space to match the colliders.
    lineRenderer->useWorldSpace = false;
    lineRenderer->startWidth = lineRenderer->endWidth = Diameter();
    lineRenderer->numCornerVertices = 10;
    lineRenderer->numCapVertices = 10;
    // A material that is already assigned is kept.
    if (!lineRenderer->sharedMaterial()) {
        auto material = std::make_shared<platform::Material>("Sprites/Default");
        material->SetColor("_Color", platform::Color{0.5f, 0.5f, 0.5f, 1});
        lineRenderer->SetSharedMaterial(material);
    }
}

void WallColliderGenerator::CreateCollider() {
    ClearCollider();
    if (!lineRenderer) lineRenderer = GetComponent<platform::LineRenderer>();
    if (!lineRenderer) return;
    const auto& points = lineRenderer->positions();
    for (const auto& p : points) {
        auto* capsule = gameObject()->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter(p);
        capsule->SetHeight(height);
        capsule->SetRadius(radius);
    }
    // Writing i + 1 on the left avoids the unsigned wrap of size() - 1 on an empty line. Three
    // points give two boxes, a single point none.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const platform::Vector3 a = points[i], b = points[i + 1];
        auto* box = world().CreateObject("Box", transform());
        box->AddComponent<platform::BoxCollider>();
        box->transform()->SetLocalPosition((a + b) * 0.5f);
        // Two equal points give no direction to look along, so the rotation is left as created.
        if (glm::length(b - a) > 0) box->transform()->SetLocalRotation(platform::math::LookRotation(b - a));
        // Length goes into z, the axis turned along the segment. With height 3 and radius 0.5,
        // points 4 apart give a scale of (1, 2, 4), one diameter lower than the capsules.
        box->transform()->SetLocalScale(
            platform::Vector3(Diameter(), height - Diameter(), glm::length(b - a)));
    }
}

void WallColliderGenerator::ClearCollider() {
    for (auto* capsule : gameObject()->GetComponents<platform::CapsuleCollider>()) {
        capsule->SetEnabled(false);
        world().Destroy(capsule);
    }
    while (transform()->childCount() > 0) world().DestroyImmediate(transform()->GetChild(0)->gameObject());
}

void WallColliderGenerator::UpdateHeightRadius() {
    for (auto* capsule : gameObject()->GetComponents<platform::CapsuleCollider>()) {
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
    }
    // The z scale holds the segment's length and must be carried over; only width and height
    // follow the fields.
    for (auto* child : transform()->children())
        child->SetLocalScale(platform::Vector3(Diameter(), height - Diameter(), child->localScale().z));
    if (lineRenderer) lineRenderer->startWidth = lineRenderer->endWidth = Diameter();
}

}  // namespace qm
