/*
 * Checks how materials get their values from JSON and how renderers share, copy and override them.
 * Toon parses a description with an inline shader, and RendererWith puts a material into a
 * renderer's shared slot; several tests start from them. Renderers hold the same object until
 * GetMaterial or GetMaterials replaces it with a copy of the renderer's own. Property blocks lie
 * above the material and leave it unchanged. The last tests write files and reach materials
 * through object templates.
 */
#include <gmock/gmock.h>

#include "platform/engine/ContentError.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class MaterialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
    }

    // Each call parses a new Material, so a test can change its result without touching another's.
    // _Color leaves out alpha, and the pass is named OUTLINE against the shader's Outline; the
    // tests below rely on both.
    static std::shared_ptr<Material> Toon() {
        return Material::Parse(R"({
            "name": "ren6",
            "shader": {"name": "Vornel/Toon", "passes": ["ForwardBase", "Outline"],
                       "properties": {"_Color": {"color": [1, 1, 1]}, "_OutlineWidth": 0.02}},
            "properties": {"_DissolveAmount": 0, "_MainTex": {"texture": null}},
            "passes": {"OUTLINE": false},
            "keywords": ["FOG_ON"],
            "renderQueue": 2450
        })",
                               "Materials/ren6.mat");
    }

    // Goes through the shared slot, so no copy exists until a test calls GetMaterial.
    static std::shared_ptr<MeshRenderer> RendererWith(const std::shared_ptr<Material>& m, const std::string& name) {
        auto r = SceneObject::Create(name)->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
};

TEST_F(MaterialTest, PropertiesComeFromTheShaderAndTheDescription) {
    auto m = Toon();
    EXPECT_EQ(m->Name(), "ren6");
    EXPECT_EQ(m->GetShader()->Name(), "Vornel/Toon");
    // Parsing the inline shader also registers it under its name, so Find returns the same object.
    EXPECT_EQ(Shader::Find("Vornel/Toon"), m->GetShader());
    EXPECT_EQ(m->RenderQueue(), 2450);
    EXPECT_TRUE(m->HasProperty("_Color"));           // the shader's
    EXPECT_TRUE(m->HasProperty("_DissolveAmount"));  // the description's
    EXPECT_FALSE(m->HasProperty("_Alpha"));
    EXPECT_FLOAT_EQ(m->GetFloat("_OutlineWidth"), 0.02f);  // the shader's default
    EXPECT_EQ(m->GetColor("_Color"), Color::white);        // alpha 1 when left out
    m->SetFloat("_Alpha", 0.5f);                           // a value, but not a property of the material
    EXPECT_FLOAT_EQ(m->GetFloat("_Alpha"), 0.5f);
    EXPECT_FALSE(m->HasProperty("_Alpha"));
    EXPECT_TRUE(m->IsKeywordEnabled("FOG_ON"));
    const auto id = Shader::PropertyToID("_OutlineWidth");
    EXPECT_EQ(Shader::PropertyToID("_OutlineWidth"), id);
    EXPECT_EQ(Shader::IdToName(id), "_OutlineWidth");
    // The argument type lets a Material through, so the check that it is a texture happens at run
    // time.
    EXPECT_THROW(m->SetTexture("_MainTex", std::make_shared<Material>(nullptr)), std::invalid_argument);
    auto texture = std::make_shared<Texture2D>(2, 2);
    m->SetTexture("_MainTex", texture);
    EXPECT_EQ(m->GetTexture("_MainTex"), texture);
}

TEST_F(MaterialTest, ShaderPassesSwitchByNameInAnyCase) {
    auto m = Toon();
    EXPECT_FALSE(m->GetShaderPassEnabled("Outline"));  // switched off in the description, in other case
    EXPECT_TRUE(m->GetShaderPassEnabled("ForwardBase"));
    // A name the shader does not have counts as enabled, so false means a pass was switched off.
    EXPECT_TRUE(m->GetShaderPassEnabled("NoSuchPass"));
    m->SetShaderPassEnabled("outline", true);
    m->SetShaderPassEnabled("FORWARDBASE", false);
    EXPECT_TRUE(m->GetShaderPassEnabled("Outline"));
    EXPECT_FALSE(m->GetShaderPassEnabled("ForwardBase"));
    // Passes count from 0 in the shader's order: ForwardBase is 0, Outline is 1.
    EXPECT_EQ(m->FindPass("outline"), 1);
    EXPECT_EQ(m->PassCount(), 2);
    // A copy keeps the switches.
    Material copy(*m);
    EXPECT_FALSE(copy.GetShaderPassEnabled("ForwardBase"));
}

TEST_F(MaterialTest, BadDescriptionsNameTheFileAndTheKey) {
    // Each pair is a description with one mistake and a piece of the message it must produce. For
    // example, a colour needs the form {"color": [...]} and not a bare array, a texture can be
    // declared with null but not with a path, and a pass switch must be a boolean, so 0 is
    // refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[]", "expects a JSON object"},
        {R"({"colour": 1})", "unknown key \"colour\""},
        {R"({"properties": {"_Color": [1, 0, 0]}})", "property \"_Color\""},
        {R"({"properties": {"_Tex": {"texture": "a.png"}}})", "declared with null"},
        {R"({"passes": {"Outline": 0}})", "pass \"Outline\""},
        {R"({"shader": {"passes": []}})", "non-empty \"name\""},
        {R"({"renderQueue": 1.5})", "renderQueue"},
    };
    for (const auto& [json, expected] : cases) {
        try {
            Material::Parse(json, "Materials/bad.mat");
            ADD_FAILURE() << json << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Materials/bad.mat")) << json;
            EXPECT_THAT(e.what(), HasSubstr(expected)) << json;
        }
    }
}

TEST_F(MaterialTest, ReadingMaterialGivesTheRendererItsOwnCopy) {
    auto shared = Toon();
    auto a = RendererWith(shared, "a");
    auto b = RendererWith(shared, "b");
    EXPECT_EQ(a->GetSharedMaterial(), shared);
    auto own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "ren6 (Instance)");
    EXPECT_EQ(a->GetMaterial(), own);        // made once
    EXPECT_EQ(a->GetSharedMaterial(), own);  // the slot holds the copy now
    own->SetFloat("_OutlineWidth", 0.5f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_OutlineWidth"), 0.02f);
    EXPECT_EQ(b->GetSharedMaterial(), shared);
    // Changing the shared material reaches every renderer still sharing it, not the copy.
    shared->SetColor("_Color", Color::red);
    EXPECT_EQ(b->GetSharedMaterial()->GetColor("_Color"), Color::red);
    EXPECT_EQ(own->GetColor("_Color"), Color::white);
    // A material assigned as the renderer's own is used as it is.
    auto mine = std::make_shared<Material>(*shared);
    b->SetMaterial(mine);
    EXPECT_EQ(b->GetMaterial(), mine);
    // The copies a renderer made end with it.
    SceneObject::DestroyImmediate(a->GetSceneObject());
    // own keeps the C++ object in memory, so the check is IsNull and not a pointer comparison: the
    // material counts as destroyed although the pointer is set. mine was made by the test and sits
    // on b, so the end of a leaves it alone.
    EXPECT_TRUE(IsNull(own));
    EXPECT_FALSE(IsNull(mine));
}

TEST_F(MaterialTest, EverySlotIsCopiedOnItsOwn) {
    auto first = Toon();
    auto second = std::make_shared<Material>(nullptr);
    auto r = SceneObject::Create("r")->AddComponent<SkinnedMeshRenderer>();
    // Two different materials and an empty slot: GetMaterials copies the first two and returns
    // null for the third, which therefore has no own material either.
    r->SetSharedMaterials({first, second, nullptr});
    auto own = r->GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], first);
    EXPECT_NE(own[1], second);
    EXPECT_EQ(own[2], nullptr);
    EXPECT_TRUE(r->HasOwnMaterial(0));
    EXPECT_FALSE(r->HasOwnMaterial(2));
}

TEST_F(MaterialTest, ACloneGetsOwnCopiesNotTheOriginalsOwn) {
    auto shared = Toon();
    auto original = RendererWith(shared, "original");
    // The original gets its copy before the cloning, so its slot already holds own when
    // Instantiate runs. The clone must still make a copy for itself, or the 1 written below would
    // show up in own, which has to stay at 0.
    auto own = original->GetMaterial();
    auto clone = SceneObject::Instantiate(original->GetSceneObject())->GetComponent<MeshRenderer>();
    ASSERT_NE(clone, nullptr);
    auto cloneOwn = clone->GetMaterial();
    EXPECT_NE(cloneOwn, own);
    cloneOwn->SetFloat("_DissolveAmount", 1);
    EXPECT_FLOAT_EQ(own->GetFloat("_DissolveAmount"), 0);
}

TEST_F(MaterialTest, PropertyBlocksAreCopiedInAndOut) {
    auto r = RendererWith(Toon(), "r");
    auto block = std::make_shared<MaterialPropertyBlock>();
    block->SetFloat("_BurnAmount", 0.25f);
    block->SetColor("_Color", Color::green);
    r->SetPropertyBlock(block);
    block->SetFloat("_BurnAmount", 0.75f);  // the renderer keeps the values it was given
    auto read = std::make_shared<MaterialPropertyBlock>();
    // A value put in beforehand shows that GetPropertyBlock replaces the contents of the block and
    // does not merge into them.
    read->SetFloat("_Stale", 1);
    r->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read->GetFloat("_BurnAmount"), 0.25f);
    EXPECT_FALSE(read->HasProperty("_Stale"));
    EXPECT_EQ(r->DrawColor(), Color::green);                              // the block wins over the material
    EXPECT_EQ(r->GetSharedMaterial()->GetColor("_Color"), Color::white);  // which it does not change
    // Setting an empty block takes the override away, and DrawColor falls back to the material's
    // white.
    r->SetPropertyBlock(std::make_shared<MaterialPropertyBlock>());
    EXPECT_FALSE(r->HasPropertyBlock());
    EXPECT_EQ(r->DrawColor(), Color::white);
}

TEST_F(MaterialTest, TemplateInstancesShareTheMaterialOfAFile) {
    WriteContent("Models/Red.mat", R"({"shader": "Vornel/Unlit", "properties": {"_Color": {"color": [1, 0, 0, 1]}}})");
    WriteContent("Models/Blue.mat", R"({"properties": {"_Color": {"color": [0, 0, 1, 1]}}})");
    // Asset names are resolved against the template's folder, so Red.mat means Models/Red.mat. Two
    // components use it to show that one file gives one material, within an instance as well as
    // across instances.
    WriteContent("Models/Box.tpl", R"({"name": "Box", "components": [
        {"type": "MeshRenderer", "fields": {"sharedMaterial": {"asset": "Red.mat"},
                                            "localBounds": {"center": [0, 0.5, 0], "size": [1, 1, 1]}}},
        {"type": "SkinnedMeshRenderer", "fields": {"sharedMaterials": [{"asset": "Red.mat"}, {"asset": "Blue.mat"}]}}
    ]})");
    auto tpl = ObjectTemplate::Load("Models/Box.tpl");
    auto one = tpl->Instantiate();
    auto two = tpl->Instantiate();
    auto m1 = one->GetComponent<MeshRenderer>()->GetSharedMaterial();
    ASSERT_NE(m1, nullptr);
    // The description has no name, so the material takes the file's name without the extension.
    EXPECT_EQ(m1->Name(), "Red");
    EXPECT_EQ(m1->GetShader()->Name(), "Vornel/Unlit");
    EXPECT_EQ(m1, two->GetComponent<MeshRenderer>()->GetSharedMaterial());
    auto list = one->GetComponent<SkinnedMeshRenderer>()->GetSharedMaterials();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], m1);
    EXPECT_EQ(list[1]->GetColor("_Color"), Color::blue);
    EXPECT_EQ(one->GetComponent<MeshRenderer>()->LocalBounds().center, Vector3(0, 0.5f, 0));
}

TEST_F(MaterialTest, ABadMaterialFileFailsTheTemplate) {
    WriteContent("Models/Bad.mat", R"({"properties": 3})");
    WriteContent("Models/Box.tpl",
                 R"({"components": [{"type": "MeshRenderer", "fields": {"sharedMaterial": {"asset": "Bad.mat"}}}]})");
    // Load stands outside the try: the template itself is well formed, and the bad material is
    // expected to surface in Instantiate.
    auto tpl = ObjectTemplate::Load("Models/Box.tpl");
    try {
        tpl->Instantiate();
        ADD_FAILURE() << "instantiated";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Bad.mat"));
    }
}

}  // namespace
}  // namespace vornel::test
