/*
 * Runs short Lua chunks against the physics types and checks the values they return. The fixture
 * registers the types, exposes them to a fresh Lua state and hands each chunk to it. One test
 * builds its scene in C++ and only queries it from Lua, the other creates and configures the
 * collider in the script.
 */
#include <gmock/gmock.h>

#include "platform/engine/Screen.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/luabind/LuaState.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class LuaPhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registration comes before ExposeTypes, so that the physics types are there to be
        // exposed.
        RegisterPhysicsTypes();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
    }
    void TearDown() override {
        // The Lua state goes first, while the engine that its scripts refer to is still up.
        lua.reset();
        EngineTest::TearDown();
    }
    std::vector<Any> Run(const std::string& code) { return lua->DoString(code, "test"); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaPhysicsTest, ScriptsCastRaysFromTheMainCameraAndReadTheHit) {
    // On a 200 by 100 screen the script's point (100, 50) is the centre, so the ray runs straight
    // ahead to the target at z = 10.
    Screen::SetResolution(200, 100);
    auto cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    auto target = SceneObject::Create("target");
    target->GetTransform()->SetPosition({0, 0, 10});
    // Layer 10 is the bit 1 << 10 = 1024 that the script asks for; its query with mask 1 sees
    // layer 0 alone and so misses.
    target->SetLayer(10);
    target->AddComponent<BoxCollider>();
    auto r = Run(R"(
        local ray = Camera.main:ScreenPointToRay(Vector3(100, 50, 0))
        local ok, hit = Physics.Raycast(ray, nil, 100, 1024)
        local missed = Physics.Raycast(ray, 100, 1)
        local all = Physics.RaycastAll(ray, 100)
        local mask = LayerMask()
        mask.value = 1024
        local byMask = Physics.Raycast(ray, nil, 100, mask)
        return ok, hit.collider.name, hit.transform.position.z, hit.distance, missed, all.Length, byMask
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsString(), "target");
    EXPECT_DOUBLE_EQ(r[2].AsFloat(), 10.0);
    EXPECT_NEAR(r[3].AsFloat(), 9.2, 1e-3);  // from the near plane at 0.3 to the face at 9.5
    EXPECT_FALSE(r[4].AsBool());
    EXPECT_EQ(r[5].AsInt(), 1);
    EXPECT_TRUE(r[6].AsBool());
}

TEST_F(LuaPhysicsTest, CollidersAreConfiguredFromScripts) {
    // The probe reaches from x = 1.4 to 1.6, inside the box only once its half width has grown to
    // 2.
    auto r = Run(R"(
        local o = SceneObject.Create("zone")
        local box = o:AddComponent("BoxCollider")
        box.size = Vector3(4, 4, 4)
        box.isTrigger = true
        local found = Physics.OverlapSphere(Vector3(1.5, 0, 0), 0.1)
        return found.Length, found[0].isTrigger, box.bounds.size.x
    )");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].AsInt(), 1);
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_NEAR(r[2].AsFloat(), 4.0, 0.1);
}

}  // namespace
}  // namespace vornel::test
