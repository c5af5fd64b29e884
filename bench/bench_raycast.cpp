// A ray cast from a screen point of the main camera against the 10,000 colliders of a scene (boxes and spheres
// scattered through a 200-unit cube, some turned and scaled), against a brute-force loop over the same colliders
// that tests the ray against each one's world box or sphere (taken before timing) in the same run. Each
// benchmark's Time is one cast; both report the colliders hit per 1,000 casts to show that they agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/SphereCollider.h"

namespace {

using namespace vornel;

constexpr int kColliders = 10000;
constexpr int kScreenPoints = 256;

// What the brute-force loop tests: a box (world centre, rotation, half extents) or a sphere.
struct Shape {
    bool sphere = false;
    Vector3 center;
    Quaternion inverseRotation;
    Vector3 half;
    float radius = 0;
    Collider* collider = nullptr;
};

class Scene {
public:
    Scene() {
        EngineLog::SetSink({});
        RegisterPhysicsTypes();
        engine_.Start();
        Screen::SetResolution(1280, 720);
        auto cameraObject = SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform()->SetPosition({0, 0, -160});
        camera_ = cameraObject->AddComponent<Camera>();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> place(-100.0f, 100.0f);
        std::uniform_real_distribution<float> size(0.5f, 2.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        for (int i = 0; i < kColliders; ++i) {
            auto o = SceneObject::Create("c");
            auto t = o->GetTransform();
            t->SetPosition({place(random), place(random), place(random)});
            if (i % 2 == 0) {
                t->SetEulerAngles({angle(random), angle(random), angle(random)});
                t->SetLocalScale({size(random), size(random), size(random)});
                o->AddComponent<BoxCollider>()->SetSize({size(random), size(random), size(random)});
            } else {
                o->AddComponent<SphereCollider>()->SetRadius(size(random) * 0.5f);
            }
        }
        Physics::SyncTransforms();
        for (const auto& root : engine_.ActiveComponents()) {
            auto* c = dynamic_cast<Collider*>(root.get());
            if (!c) continue;
            Shape s;
            s.collider = c;
            auto t = c->GetTransform();
            const Vector3 lossy = t->LossyScale();
            s.center = c->WorldCenter();
            s.inverseRotation = Quaternion::Inverse(c->WorldRotation());
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                s.half = box->ScaledSize({std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)});
            } else {
                s.sphere = true;
                s.radius = c->ScaledSize(lossy).x;
            }
            shapes_.push_back(s);
        }
        std::uniform_real_distribution<float> sx(320.0f, 960.0f);
        std::uniform_real_distribution<float> sy(180.0f, 540.0f);
        for (int i = 0; i < kScreenPoints; ++i) points_.push_back({sx(random), sy(random), 0});
    }

    Ray RayAt(int i) const { return camera_->ScreenPointToRay(points_[static_cast<std::size_t>(i % kScreenPoints)]); }
    const std::vector<Shape>& Shapes() const { return shapes_; }

private:
    Engine engine_;
    std::shared_ptr<Camera> camera_;
    std::vector<Shape> shapes_;
    std::vector<Vector3> points_;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The distance along the ray to the shape, or infinity.
float Distance(const Shape& s, const Ray& ray) {
    const float none = std::numeric_limits<float>::infinity();
    if (s.sphere) {
        // By the nearest approach of the ray to the centre (no cancellation far from the sphere).
        const Vector3 m = ray.origin - s.center;
        const float along = -Vector3::Dot(m, ray.direction);
        const float gap = (m + ray.direction * along).sqrMagnitude();
        if (gap > s.radius * s.radius) return none;
        const float t = along - std::sqrt(s.radius * s.radius - gap);
        return t < 0 ? none : t;
    }
    const Vector3 o = s.inverseRotation * (ray.origin - s.center);
    const Vector3 d = s.inverseRotation * ray.direction;
    float lo = 0;
    float hi = none;
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float half[3] = {s.half.x, s.half.y, s.half.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(dir[k]) < 1e-12f) {
            if (origin[k] < -half[k] || origin[k] > half[k]) return none;
            continue;
        }
        float t0 = (-half[k] - origin[k]) / dir[k];
        float t1 = (half[k] - origin[k]) / dir[k];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return none;
    }
    return lo;
}

void BM_PhysicsRaycast(benchmark::State& state) {
    Scene& scene = TheScene();
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        const bool found = Physics::Raycast(scene.RayAt(i++), hit, 1000.0f);
        hits += found;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hits_per_1000"] = 1000.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_PhysicsRaycast);

void BM_BruteForceRaycast(benchmark::State& state) {
    Scene& scene = TheScene();
    int i = 0;
    long hits = 0;
    for (auto _ : state) {
        const Ray ray = scene.RayAt(i++);
        float nearest = 1000.0f;
        const Collider* best = nullptr;
        for (const Shape& s : scene.Shapes()) {
            const float t = Distance(s, ray);
            if (t < nearest) {
                nearest = t;
                best = s.collider;
            }
        }
        hits += best != nullptr;
        benchmark::DoNotOptimize(best);
    }
    state.counters["hits_per_1000"] = 1000.0 * static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_BruteForceRaycast);

// Both ways find the same collider for every screen point (the casts start on the near plane, far from every
// collider).
void BM_Agreement(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (int i = 0; i < kScreenPoints; ++i) {
            const Ray ray = scene.RayAt(i);
            RaycastHit hit;
            const Collider* physics = Physics::Raycast(ray, hit, 1000.0f) ? hit.collider.get() : nullptr;
            float nearest = 1000.0f;
            const Collider* brute = nullptr;
            for (const Shape& s : scene.Shapes())
                if (const float t = Distance(s, ray); t < nearest) {
                    nearest = t;
                    brute = s.collider;
                }
            if (physics != brute) {
                state.SkipWithError("the two casts disagree");
                return;
            }
        }
    }
}
BENCHMARK(BM_Agreement)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
