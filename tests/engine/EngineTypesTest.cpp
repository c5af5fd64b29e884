/*
 * Checks that engine types can be reached by name through the type registry. One test pins the
 * numbers behind enum names; the other reads, writes and constructs engine objects through their
 * descriptions and compares the outcome with the direct C++ API. Both rely on the fixture having
 * created an engine and registered the test types.
 */
#include <gmock/gmock.h>

#include "platform/core/Quaternion.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class EngineTypesTest : public EngineTest {};

TEST_F(EngineTypesTest, EnumNumbersAreTheScriptContract) {
    const EnumInfo* log = TypeRegistry::Instance().Find("LogType")->Enum();
    ASSERT_NE(log, nullptr);
    // These numbers are spelled out, so reordering the C++ enumerators fails here even if the
    // registry follows the change.
    EXPECT_EQ(*log->Find("Error"), 0);
    EXPECT_EQ(*log->Find("Assert"), 1);
    EXPECT_EQ(*log->Find("Warning"), 2);
    EXPECT_EQ(*log->Find("Log"), 3);
    EXPECT_EQ(*log->Find("Exception"), 4);
    const EnumInfo* keys = TypeRegistry::Instance().Find("KeyCode")->Enum();
    // Key names are compared with the C++ enumerators, not with literal numbers: this catches a
    // name bound to the wrong key, but not a renumbering of both.
    const std::pair<const char*, KeyCode> samples[] = {{"Escape", KeyCode::Escape}, {"Return", KeyCode::Return},
                                                        {"Z", KeyCode::Z},           {"Digit9", KeyCode::Digit9},
                                                        {"F12", KeyCode::F12},       {"RightAlt", KeyCode::RightAlt},
                                                        {"Mouse6", KeyCode::Mouse6}};
    for (auto [name, code] : samples) EXPECT_EQ(*keys->Find(name), static_cast<std::int64_t>(code)) << name;
}

TEST_F(EngineTypesTest, MembersWorkThroughTheRegistry) {
    RegisterEngineTypes();  // again: nothing is described twice
    EXPECT_EQ(TypeRegistry::Instance().Find("WaitForSeconds")->Constructors().size(), 1u);

    auto o = SceneObject::Create("o");
    const TypeInfo* transform = TypeRegistry::Instance().Find("Transform");
    // A raw pointer is enough here because o stays in scope and keeps its transform alive.
    Object* self = o->GetTransform().get();
    transform->Set(self, "localScale", Any::Box(Vector3(2, 3, 4)));
    EXPECT_EQ(o->GetTransform()->LocalScale(), Vector3(2, 3, 4));
    EXPECT_EQ(transform->Get(self, "sceneObject").AsObject(), o);  // inherited from Component
    // The child count can be read but not set, and the refusal is an exception, not a silent
    // no-op.
    EXPECT_THROW(transform->Set(self, "childCount", Any(3)), TypeError);
    // Value members know their value type (the core types are described first).
    EXPECT_EQ(transform->FindProperty("localPosition")->value.type, TypeRegistry::Instance().Find<Vector3>());
    EXPECT_EQ(transform->FindProperty("rotation")->value.type, TypeRegistry::Instance().Find<Quaternion>());

    const TypeInfo* time = TypeRegistry::Instance().Find("Time");
    // Static members take no instance, hence the null object. 0.25 is exact in both double and
    // float, so the comparison below can be exact.
    time->Set(nullptr, "timeScale", Any(0.25));
    EXPECT_EQ(Time::TimeScale(), 0.25f);

    const TypeInfo* seconds = TypeRegistry::Instance().Find("WaitForSeconds");
    std::vector<Any> args{Any(1.5)};
    // Builds the object from boxed arguments as a script would: the double 1.5 has to arrive as
    // the float 1.5.
    auto wait = seconds->Constructors().front().create(args).As<WaitForSeconds>();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->Seconds(), 1.5f);
    EXPECT_TRUE(wait->Type()->IsA(*TypeRegistry::Instance().Find("RoutineWait")));
}

}  // namespace
}  // namespace vornel::test
