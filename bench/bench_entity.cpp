// Showing an entity from its group's pool and hiding it again, against creating the same object from its
// template (ObjectTemplate::Instantiate) and destroying it. The template is a small character: a root with seven
// descendants. Reported per cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/entity/EntityLogic.h"
#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/resource/ResourceComponent.h"

namespace {

using namespace vornel;

constexpr const char* kAsset = "Assets/Entities/Monster.tpl";
constexpr const char* kTemplate = R"({
  "name": "Monster",
  "children": [
    {"name": "Body", "children": [
      {"name": "Head"},
      {"name": "Hand", "children": [{"name": "Weapon"}]},
      {"name": "Feet"}]},
    {"name": "Shadow"},
    {"name": "HitPoint", "transform": {"localPosition": [0, 1.5, 0]}}]
})";

class BenchLogic : public fw::EntityLogic {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<BenchLogic>(); }
};

// A stepped engine with the resource manager, the event component and the entity manager, and one entity of the
// template shown once and hidden, so the group's pool holds its instance.
class World {
public:
    World() {
        EngineLog::SetSink({});
        fw::RegisterEntityManagerTypes();
        if (!TypeRegistry::Instance().Find<BenchLogic>())
            TypeBuilder<BenchLogic>("BenchEntityLogic").Base<fw::EntityLogic>().Constructor<>();
        content_ = std::filesystem::temp_directory_path() / ("vornel_bench_entity_" + std::to_string(::getpid()));
        std::filesystem::create_directories(content_);
        if (!FileUtil::WriteAllText(FileUtil::Join(content_.string(), kAsset), kTemplate))
            throw std::runtime_error("cannot write the template");
        Application::SetContentPath(content_.string());
        engine_.Start();
        auto root = SceneObject::Create("Framework");
        resource_ = root->AddComponent<fw::ResourceComponent>();
        events_ = root->AddComponent<fw::EventComponent>();
        manager_ = root->AddComponent<fw::EntityComponent>();
        manager_->AddEntityGroup("Monster", 60, 20, 60, 100);
        logic_ = TypeRegistry::Instance().Find<BenchLogic>();
        manager_->ShowEntity(1, *logic_, kAsset, "Monster");
        for (int i = 0; i < 5000 && !manager_->HasEntity(1); ++i) {
            engine_.Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!manager_->HasEntity(1)) throw std::runtime_error("the template never loaded");
        manager_->HideEntity(1);
        engine_.Step(0.02f);
        holder_ = manager_->GetEntityGroup("Monster")->Holder()->GetTransform();
        template_ = ObjectTemplate::Parse(kTemplate, "bench.tpl");
    }
    ~World() {
        engine_.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(content_, ec);
        EngineLog::RestoreDefaultSink();
    }

    // One show from the pool, one hide, the manager's update that recycles the instance, and the event
    // component's update that delivers the two events.
    void Cycle(std::int32_t id) {
        manager_->ShowEntity(id, *logic_, kAsset, "Monster", Any());
        manager_->HideEntity(id);
        manager_->Update();
        events_->Update();
    }
    void Instantiate() {
        auto object = template_->Instantiate(holder_);
        SceneObject::DestroyImmediate(object);
    }
    bool PoolHit() const { return manager_->GetEntityGroup("Monster")->InstanceCount() == 1; }

private:
    std::filesystem::path content_;
    Engine engine_;
    std::shared_ptr<fw::ResourceComponent> resource_;
    std::shared_ptr<fw::EventComponent> events_;
    std::shared_ptr<fw::EntityComponent> manager_;
    const TypeInfo* logic_ = nullptr;
    std::shared_ptr<Transform> holder_;
    std::shared_ptr<ObjectTemplate> template_;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_ShowFromPoolAndHide(benchmark::State& state) {
    World& world = TheWorld();
    std::int32_t id = 100;
    for (auto _ : state) world.Cycle(id++);
    if (!world.PoolHit()) state.SkipWithError("the pool made new instances");
}
BENCHMARK(BM_ShowFromPoolAndHide);

void BM_InstantiateFromTemplate(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) world.Instantiate();
}
BENCHMARK(BM_InstantiateFromTemplate);

}  // namespace

BENCHMARK_MAIN();
