/*
 * Checks the path from a JSON text to live scene objects. Parsing rejects malformed content with
 * an error that names the file, the object and the member; instantiating then builds the objects,
 * sets the component members, resolves references between them and only afterwards runs the hooks.
 * The tests compare a full sample with the objects made from it, instantiate it several times, and
 * run tables of broken input through the parser. One template can produce any number of separate
 * instances.
 */
#include <gmock/gmock.h>

#include "platform/core/Color32.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The sample shows both ways to write several values: a layer as a name or a number, and a vector
// as an array or as an object with some members left out. References name an object by its path
// and can pick one of its components.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "tag": "Player",
  "layer": "UI",
  "transform": {"localPosition": [1, 2, 3], "localEulerAngles": [0, 90, 0], "localScale": [2, 2, 2]},
  "components": [
    {"type": "TestRecorder", "fields": {
      "label": "panel", "count": 4, "speed": 1.5, "flag": true, "mood": "Angry", "offset": [1, 2, 3],
      "target": {"ref": "Button/Icon"}, "other": {"ref": "Button", "component": "TestRecorder"}}}
  ],
  "children": [
    {"name": "Button",
     "components": [{"type": "TestRecorder", "enabled": false, "fields": {"label": "button", "target": {"ref": ""},
                                                                 "offset": {"y": 2, "z": -1}}}],
     "children": [{"name": "Icon", "active": false, "layer": 3}]}
  ]
})";

// A component whose member is made by a constructor that refuses some arguments (channels above 255).
class Swatch : public Component {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Swatch>(); }
    Color32 tint;
};

// Zero or negative times give an empty string, which lets Chain(1) come out as a single empty
// object.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// `depth` objects, each the only child of the one before.
std::string Chain(int depth) {
    // Opens depth - 1 parents around one innermost object. Chain(3) gives two nested children
    // arrays around {}, that is three objects.
    return Repeat(R"({"children": [)", depth - 1) + "{}" + Repeat("]}", depth - 1);
}

class ObjectTemplateTest : public EngineTest {
protected:
    // The base runs first because it creates the engine and registers the test types. Number 5
    // gets the layer name that the sample refers to.
    void SetUp() override {
        EngineTest::SetUp();
        LayerMask::SetLayerName(5, "UI");
        // The fixture is set up for each test, but the type must be described only once.
        if (!TypeRegistry::Instance().Find<Swatch>())
            TypeBuilder<Swatch>("TestSwatch").Base<Component>().Constructor<>().Field("tint", &Swatch::tint);
    }
    void TearDown() override {
        // Layer names are static, so the name set above would otherwise carry over into other
        // tests.
        LayerMask::ResetLayerNames();
        EngineTest::TearDown();
    }
};

TEST_F(ObjectTemplateTest, LoadsByAssetNameAndInstantiatesWithMembersSet) {
    // The file is written below the content folder under the same name that Load receives, so this
    // also checks how asset names are resolved.
    WriteContent("Assets/UI/Panel.tpl", kPanel);
    auto tpl = ObjectTemplate::Load("Assets/UI/Panel.tpl");
    EXPECT_EQ(tpl->Name(), "Panel");

    auto panel = tpl->Instantiate();
    // Without a parent the new object goes into the active scene.
    EXPECT_EQ(panel->GetScene(), engine->Scenes().GetActiveScene());
    EXPECT_EQ(panel->Tag(), "Player");
    EXPECT_EQ(panel->Layer(), 5);
    EXPECT_EQ(panel->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(panel->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(panel->GetTransform()->LocalEulerAngles().y, 90, 1e-3);

    auto r = panel->GetComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "panel");
    EXPECT_EQ(r->count, 4);
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->mood, Mood::Angry);
    EXPECT_EQ(r->offset, Vector3(1, 2, 3));
    auto button = panel->FindChild("Button");
    auto icon = panel->FindChild("Button/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(r->target, icon);
    EXPECT_EQ(r->other, button->GetComponent<Recorder>());
    EXPECT_EQ(button->GetComponent<Recorder>()->target, panel);
    // The sample gives only y and z for this vector, so x keeps its default of 0.
    EXPECT_EQ(button->GetComponent<Recorder>()->offset, Vector3(0, 2, -1));
    EXPECT_FALSE(button->GetComponent<Recorder>()->Enabled());
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(icon->Layer(), 3);
    // Hooks run once every member is set; the disabled one only awakes.
    EXPECT_THAT(TakeJournal(), ElementsAre("panel.Awake", "panel.OnEnable", "button.Awake"));
}

TEST_F(ObjectTemplateTest, EachInstanceIsIndependentAndCanGoBelowAParent) {
    auto tpl = ObjectTemplate::Parse(kPanel, "Panel.tpl");
    auto holder = SceneObject::Create("holder");
    auto first = tpl->Instantiate(holder->GetTransform());
    auto second = tpl->Instantiate(holder->GetTransform());
    EXPECT_NE(first, second);
    EXPECT_EQ(holder->GetTransform()->ChildCount(), 2);
    // References are resolved anew for each instance. If they were shared, the second recorder
    // would point at the first instance's icon.
    EXPECT_EQ(first->GetComponent<Recorder>()->target, first->FindChild("Button/Icon"));
    EXPECT_EQ(second->GetComponent<Recorder>()->target, second->FindChild("Button/Icon"));

    holder->SetActive(false);
    TakeJournal();
    // Members are set as usual below an inactive parent, but no hook runs until the hierarchy
    // becomes active.
    auto hidden = tpl->Instantiate(holder->GetTransform());
    EXPECT_FALSE(hidden->ActiveInHierarchy());
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(ObjectTemplateTest, ContentErrorsNameTheFileTheObjectAndTheMember) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Nope"}]}]})",
         R"(t.tpl: object "X/Y": unknown component type "Nope")"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"colour": 1}}]})",
         R"(t.tpl: object "X": component "TestRecorder" has no member "colour")"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"count": "four"}}]})",
         R"(object "X": TestRecorder.count: expects a 32-bit integer)"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"count": 3000000000}}]})",
         "TestRecorder.count: expects a 32-bit integer"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"mood": "Sad"}}]})",
         R"(TestRecorder.mood: "Sad" is not a value of TestMood)"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"isActiveAndEnabled": true}}]})",
         R"(member "TestRecorder.isActiveAndEnabled" is read-only)"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"label": {"ref": "a"}}}]})",
         "TestRecorder.label: only object members take a reference"},
        {R"({"name": "X", "components": [{"type": "Scene"}]})", R"("Scene" is not a component type)"},
        {R"({"name": "X", "components": [{"type": "Transform"}]})", R"(described by "transform")"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"offset": [1, 2, 3, 4, 5]}}]})",
         "TestRecorder.offset: Vector3 is not made from 5 numbers"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"offset": {"w": 1}}}]})",
         R"(TestRecorder.offset: Vector3 has no member "w")"},
        {R"({"name": "X", "components": [{"type": "TestSwatch", "fields": {"tint": [255, 256, 0, 1]}}]})",
         R"(object "X": TestSwatch.tint: integer out of range)"},
        {R"({"name": "X", "colour": 1})", R"(object "X": unknown key "colour")"},
        {R"({"name": "X", "name\u0000": "Y"})", R"(object "X": unknown key "name)"},
        {R"({"name": "X", "components": [{"type": "TestRecorder\u0000"}]})", R"(unknown component type "TestRecorder)"},
        {R"({"name": "X", "transform": {"localPosition": [1, 2]}})",
         "Transform.localPosition: expects an array of 3 numbers"},
        {R"({"name": "X", "transform": {"pos": [1, 2, 3]}})", R"(component "Transform" has no member "pos")"},
        {R"({"name": "X", "layer": 40})", "layer number 0..31"},
        {R"({"name": "X", "layer": "Nowhere"})", R"(unknown layer name "Nowhere")"},
        {R"({"name": "X", "active": "yes"})", R"("active" must be true or false)"},
        {R"({"name": "X", "children": [3]})", R"(a child of "X" is not a JSON object)"},
        {R"({"name": "X",)", "t.tpl: invalid JSON at offset"},
    };
    for (const auto& c : cases) {
        try {
            ObjectTemplate::Parse(c.json, "t.tpl");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.json;
        }
    }
}

TEST_F(ObjectTemplateTest, DeepNestingIsAContentErrorNotACrash) {
    // A hundred times the limit of 1000 levels, deep enough that unbounded recursion over the
    // input could exhaust the stack.
    constexpr int kDeep = 100000;
    struct Case {
        std::string json;
        const char* message;
    };
    // The second case is one level above the limit and pins the exact boundary. The third nests
    // arrays inside a member value instead of objects. Its outermost array has a single element,
    // which is why the message speaks of 1 number.
    const Case cases[] = {
        {Chain(kDeep), "t.tpl: objects nested deeper than 1000 levels"},
        {Chain(ObjectDescription::kMaxDepth + 1), "t.tpl: objects nested deeper than 1000 levels"},
        {R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"offset": )" + Repeat("[", kDeep) +
             Repeat("]", kDeep) + "}}]}",
         "TestRecorder.offset: Vector3 is not made from 1 numbers"},
    };
    for (const auto& c : cases) {
        try {
            ObjectTemplate::Parse(c.json, "t.tpl");
            // The text runs to more than a million characters for the deepest chain, so only its
            // start is printed.
            ADD_FAILURE() << "no error for " << c.json.substr(0, 80);
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.json.substr(0, 80);
        }
    }
    // Exactly the maximum depth must still parse and instantiate.
    auto deepest = ObjectTemplate::Parse(Chain(ObjectDescription::kMaxDepth), "t.tpl")->Instantiate();
    int depth = 1;
    // Follows the only child of each object downwards. The count starts at 1 for the root, so it
    // ends at the number of objects in the chain.
    for (auto t = deepest->GetTransform(); t->ChildCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, ObjectDescription::kMaxDepth);
}

TEST_F(ObjectTemplateTest, UnresolvedReferenceFailsAtInstantiateAndCreatesNothing) {
    // Parsing succeeds, because whether a reference has a target is only checked when an instance
    // is built. A faulty path therefore surfaces at Instantiate.
    auto tpl = ObjectTemplate::Parse(
        R"({"name": "X", "components": [{"type": "TestRecorder", "fields": {"target": {"ref": "Missing"}}}]})", "t.tpl");
    auto scene = engine->Scenes().GetActiveScene();
    int before = scene->RootCount();
    try {
        tpl->Instantiate();
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(R"(t.tpl: object "X": TestRecorder.target: reference "Missing" not found)"));
    }
    // The failed attempt must not leave a partly built object behind: the scene has as many roots
    // as before, and no hook has run.
    EXPECT_EQ(scene->RootCount(), before);
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(ObjectTemplateTest, MissingFileIsAContentError) {
    // A missing file raises the same exception type as faulty content, so callers need to handle
    // only one.
    EXPECT_THROW(ObjectTemplate::Load("Assets/None.tpl"), ContentError);
}

}  // namespace
}  // namespace vornel::test
