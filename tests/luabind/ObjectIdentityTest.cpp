/*
 * Checks that a C++ object handed to Lua keeps one identity there, and what scripts see once the
 * object is destroyed. The fixture publishes a LampHolder as the global holder, and snippets reach
 * its lamp by method or by field. A test changes the C++ side between two runs on the same Lua
 * state, so globals such as lamp and kept carry a value from one run to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

class Lamp : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Lamp>(); }
    int Watts() const { return watts; }
    void Destroy() { MarkDestroyed(); }
    int watts = 40;
};

// Holds a lamp the way a scene holds its objects, and hands it out.
class LampHolder : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<LampHolder>(); }
    std::shared_ptr<Lamp> Get() const { return lamp; }
    std::shared_ptr<Lamp> lamp = std::make_shared<Lamp>();
};

// Registered without a Type() override: found through its dynamic C++ type.
class PlainLamp : public Lamp {};

// The flag makes repeated calls harmless, so each type is built once however many suites ask for
// it.
void ReflectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeBuilder<Lamp>("Lamp").Field("watts", &Lamp::watts).Method("Watts", &Lamp::Watts).Method("Destroy",
                                                                                                  &Lamp::Destroy);
    TypeBuilder<LampHolder>("LampHolder")
        .Constructor<>()
        .Field("lamp", &LampHolder::lamp)
        .Method("Get", &LampHolder::Get);
}

class ObjectIdentity : public LuaTest {
protected:
    // Must run before a fixture object exists, because the LuaTest constructor exposes the types
    // registered by then.
    static void SetUpTestSuite() { ReflectTypes(); }
    void SetUp() override {
        holder = std::make_shared<LampHolder>();
        lua.SetGlobal("holder", Any(holder));
    }
    std::shared_ptr<LampHolder> holder;
};

TEST_F(ObjectIdentity, TheSameObjectIsAlwaysTheSameLuaValue) {
    // rawequal and table keys bypass any __eq, so this passes only if both routes to the lamp give
    // the very same Lua value.
    auto r = Run(R"(
        local a, b = holder:Get(), holder.lamp
        local keyed = {[a] = "found"}
        return rawequal(a, b), keyed[holder:Get()], rawequal(holder, holder:Get() and holder)
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsString(), "found");
    EXPECT_TRUE(r[2].AsBool());
}

TEST_F(ObjectIdentity, IdentityHoldsAcrossCollectionsWhileScriptsKeepTheValue) {
    Run("kept = holder:Get(); collectgarbage(); collectgarbage()");
    auto r = Run("return rawequal(kept, holder:Get())");
    EXPECT_TRUE(r[0].AsBool());
}

TEST_F(ObjectIdentity, AnObjectComesBackFromLuaAsTheSameCppObject) {
    auto r = Run("return holder:Get()");
    EXPECT_EQ(r[0].As<Lamp>(), holder->lamp);
}

TEST_F(ObjectIdentity, UnreflectedDerivedClassesUseTheirNearestReflectedType) {
    // PlainLamp inherits Lamp's Type(), so Watts is looked up on Lamp and returns the default 40.
    holder->lamp = std::make_shared<PlainLamp>();
    auto r = Run("return holder:Get():Watts()");
    EXPECT_EQ(r[0].AsInt(), 40);
}

TEST_F(ObjectIdentity, ADestroyedObjectReadsAsNil) {
    Run("lamp = holder:Get()");
    holder->lamp->Destroy();
    // The global still holds the old userdata and can name its class, while fresh reads of the
    // object give nil.
    auto r = Run("return holder:Get(), holder.lamp, tostring(lamp)");
    EXPECT_TRUE(r[0].IsNone());
    EXPECT_TRUE(r[1].IsNone());
    EXPECT_EQ(r[2].AsString(), "Lamp: destroyed");
}

TEST_F(ObjectIdentity, MembersOfADestroyedObjectRaiseErrorsNamingClassAndMember) {
    Run("lamp = holder:Get()");
    holder->lamp->Destroy();
    holder->lamp.reset();  // Lua's userdata is now the last owner
    EXPECT_THAT(ErrorOf("lamp:Watts()"), HasSubstr("attempt to use 'Lamp.Watts' of a destroyed Lamp"));
    EXPECT_THAT(ErrorOf("return lamp.watts"), HasSubstr("attempt to read 'Lamp.watts' of a destroyed Lamp"));
    EXPECT_THAT(ErrorOf("lamp.watts = 1"), HasSubstr("attempt to write 'Lamp.watts' of a destroyed Lamp"));
}

TEST_F(ObjectIdentity, ADestroyedObjectPassedToCppArrivesAsNone) {
    Run("lamp = holder:Get()");
    holder->lamp->Destroy();
    Run("holder.lamp = lamp");
    // The field held a lamp before the assignment, so null here shows that the write took place
    // and carried no object.
    EXPECT_EQ(holder->lamp, nullptr);
}

}  // namespace
}  // namespace vornel::lua::test
