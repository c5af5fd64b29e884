/*
 * Runs Lua scripts against the render types and checks in C++ what they return. The fixture
 * registers the render types, then builds a Lua state and exposes the types to it. Each test hands
 * one script to Run and compares the results by position, so the order of a script's return list
 * and the indices below it must change together.
 */
#include <gmock/gmock.h>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/luabind/LuaState.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class LuaRenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
    }
    void TearDown() override {
        // The Lua state goes before the engine is torn down, so whatever its destruction releases
        // still finds the engine up.
        lua.reset();
        EngineTest::TearDown();
    }
    std::vector<Any> Run(const std::string& code) { return lua->DoString(code, "test"); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaRenderTest, ScriptsChangeOwnAndSharedMaterialsByNameAndId) {
    auto r = Run(R"(
        local shader = Shader.Parse('{"name": "Vornel/Choose", "properties": {"_Threshold": 0}, "passes": ["Outline"]}',
                                    "choose")
        Shader.Register(shader)
        local shared = Material(Shader.Find("Vornel/Choose"))
        local a = SceneObject.Create("a"):AddComponent("MeshRenderer")
        local b = SceneObject.Create("b"):AddComponent("MeshRenderer")
        a.sharedMaterial = shared
        b.sharedMaterial = shared
        local id = Shader.PropertyToID("_Threshold")
        a.material:SetFloat(id, 1)
        shared:SetShaderPassEnabled("Outline", false)
        local block = MaterialPropertyBlock()
        b:GetPropertyBlock(block)
        block:SetColor("_Color", Color(1, 0, 0, 1))
        b:SetPropertyBlock(block)
        return a.material:GetFloat("_Threshold"), b.sharedMaterial:GetFloat(id), a.material:HasProperty(id),
               rawequal(b.sharedMaterial, shared), b.sharedMaterial:GetShaderPassEnabled("outline"),
               a.material:GetShaderPassEnabled("Outline"), b:HasPropertyBlock(), a.sharedMaterials.Length
    )");
    ASSERT_EQ(r.size(), 8u);
    // Reading a.material gave a its own copy, so the 1 written by id is read back by name there,
    // while b still reads the shader's 0 from the shared material.
    EXPECT_DOUBLE_EQ(r[0].AsFloat(), 1.0);
    EXPECT_DOUBLE_EQ(r[1].AsFloat(), 0.0);
    EXPECT_TRUE(r[2].AsBool());
    // rawequal skips metamethods, so the binding has to return the very same Lua value for the
    // same material.
    EXPECT_TRUE(r[3].AsBool());
    EXPECT_FALSE(r[4].AsBool());
    EXPECT_TRUE(r[5].AsBool());  // a's copy was made before the pass was switched off
    EXPECT_TRUE(r[6].AsBool());
    EXPECT_EQ(r[7].AsInt(), 1);
}

TEST_F(LuaRenderTest, ScriptsDrawPixelsAndEncodeThem) {
    // (9, 9) lies outside the 4x4 texture. The copy starts at 1x1 and takes the size of the loaded
    // image, hence width 4 and 4 * 4 = 16 pixels.
    auto r = Run(R"(
        local t = Texture2D(4, 4, TextureFormat.RGBA32, false)
        t:SetPixel(1, 2, Color(0, 1, 0, 1))
        t:SetPixel(9, 9, Color(1, 0, 0, 1))
        t:Apply()
        local copy = Texture2D(1, 1)
        local loaded = copy:LoadImage(t:EncodeToPNG())
        local pixels = copy:GetPixels()
        return loaded, copy.width, copy:GetPixel(1, 2).g, pixels.Length
    )");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsInt(), 4);
    EXPECT_DOUBLE_EQ(r[2].AsFloat(), 1.0);
    EXPECT_EQ(r[3].AsInt(), 16);
}

}  // namespace
}  // namespace vornel::test
