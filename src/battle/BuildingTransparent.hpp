#pragma once
// BuildingTransparent: a trigger carried along with the player; meshes whose collider enters
// it turn transparent and get their own material back when they leave.
// Billboard: keeps a flat object turned towards the camera.
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Routine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"

namespace qm {

struct BuildingTransparentData {
    platform::Ref<platform::GameObject> _go;
    std::shared_ptr<platform::Material> _mat;
};

class BuildingTransparent : public platform::Component {
public:
    std::shared_ptr<platform::Material> _matTransparent;
    platform::Ref<platform::GameObject> _transParent;  // the carrier, taken once the room has started
    std::vector<BuildingTransparentData> _listNormalMat;

    void Start() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    static platform::Routine IECarry(platform::Ref<BuildingTransparent> self);
};

class Billboard : public platform::Component {
public:
    bool UsePosition = false;
    platform::Ref<platform::Camera> cam;

    void Start() override { cam = platform::Camera::main(world()); }
    void FixedUpdate() override;
};

}  // namespace qm
