#pragma once
// Bullet_Size_Control: draws its object's size once, between _fScaleCoeMin and _fScaleCoeMax
// times its template scale; a pooled projectile keeps that size for its whole life.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Bullet_Size_Control : public platform::Component {
public:
    float _fScaleCoeMin = 1;
    float _fScaleCoeMax = 1;
    platform::Vector3 _vec3OriScale{-1, -1, -1};  // (-1, -1, -1): not captured yet

    void Start() override;
};

}  // namespace qm
