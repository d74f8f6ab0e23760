// A volley: hundreds of small triggers filed at one spot (a muzzle), flying apart through a
// ring of targets, half of them switched off and on again every step as a pool does. Such a
// burst files a deep tree and churns the broadphase's proxies, slots and shapes; the pairs
// reported must stay exactly the overlapping ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace platform;

namespace {

constexpr int kVolleyLayer = 3, kTargetLayer = 4;
constexpr float kShot = 0.1f, kTarget = 1.0f;

TEST(Volley, PairsStayTheOverlappingOnesThroughBurstsAndPoolChurn) {
    World w;
    w.SetFixedDeltaTime(0.02f);
    auto& physics = w.Get<PhysicsWorld>();
    physics.IgnoreLayerCollision(kVolleyLayer, kVolleyLayer);
    physics.IgnoreLayerCollision(kTargetLayer, kTargetLayer);

    std::vector<GameObject*> targets;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = w.CreateObject("target");
        go->SetLayer(kTargetLayer);
        const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        go->transform()->SetPosition({6 * std::cos(a), 0, 6 * std::sin(a)});
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(kTarget);
        c->SetIsTrigger(true);
        targets.push_back(go);
    }
    // Spheres and boxes mixed, so a freed slot's shape does not always fit the next collider.
    struct Shot {
        GameObject* go;
        Vector3 dir;
        float travelled;
    };
    std::vector<Shot> shots;
    for (int i = 0; i < 600; ++i) {
        GameObject* go = w.CreateObject("shot");
        go->SetLayer(kVolleyLayer);
        if (i % 3 == 0) {
            go->AddComponent<BoxCollider>()->SetSize({2 * kShot, 2 * kShot, 2 * kShot});
        } else {
            auto* c = go->AddComponent<SphereCollider>();
            c->SetRadius(kShot);
            c->SetIsTrigger(true);
        }
        const float a = 6.2831853f * static_cast<float>(i * 7 % 600) / 600.0f;
        shots.push_back({go, {std::cos(a), 0, std::sin(a)}, 0.01f * static_cast<float>(i % 5)});
    }

    // Overlaps counted by hand; pairs within a hair of touching may go either way.
    auto expected = [&](int& unsure) {
        int n = 0;
        unsure = 0;
        for (const Shot& s : shots) {
            if (!s.go->activeSelf()) continue;
            for (GameObject* t : targets) {
                const Vector3 d = s.go->transform()->position() - t->transform()->position();
                const float dist = std::sqrt(d.x * d.x + d.z * d.z);
                // A box shot reaches its corner (sqrt 2 in the plane) at most, its face at least.
                const bool box = s.go->GetComponent<BoxCollider>() != nullptr;
                const float inner = kTarget + kShot, outer = kTarget + (box ? kShot * 1.4143f : kShot);
                if (dist < inner - 1e-3f) ++n;
                else if (dist <= outer + 1e-3f) ++unsure;
            }
        }
        return n;
    };

    int overlapping = 0;  // steps with pairs to report
    for (int step = 0; step < 300; ++step) {
        for (size_t i = 0; i < shots.size(); ++i) {
            Shot& s = shots[i];
            // Every 60 steps a burst goes back to the muzzle together; half the pool blinks.
            if (step % 60 == 0) s.travelled = 0.01f * static_cast<float>(i % 5);
            s.travelled += 0.15f;
            s.go->transform()->SetPosition(s.dir * s.travelled);
            s.go->SetActive((i + static_cast<size_t>(step)) % 2 == 0 || step % 60 < 10);
        }
        w.Step(0.02f);
        int unsure = 0;
        const int want = expected(unsure);
        ASSERT_GE(physics.contactCount(), want) << "step " << step;
        ASSERT_LE(physics.contactCount(), want + unsure) << "step " << step;
        overlapping += want > 0;
    }
    EXPECT_GT(overlapping, 30);
}

}  // namespace
