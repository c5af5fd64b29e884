/*
 * Binds a C++ class through FastTypeBuilder, which takes each member as a template argument, and
 * drives it from Lua scripts. Results are checked from both sides, because the global m in Lua and
 * the fixture's shared_ptr refer to the same object. One test bypasses Lua and uses the registered
 * TypeInfo directly. The parameterized suite pairs a wrong use with the error text it must
 * produce, so a change to the wording of a binding error shows up here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/luabind/FastTypeBuilder.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

class Meter : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Meter>(); }
    int Add(int a, int b) const { return a + b; }
    std::string Name(const std::string& prefix) const { return prefix + label; }
    void Reset() { total = 0; }
    void Fail() { throw std::runtime_error("jammed"); }
    double Level() const { return level; }
    void SetLevel(double v) { level = v; }
    void Destroy() { MarkDestroyed(); }

    int total = 5;
    int fixed = 9;
    std::string label = "m";
    double level = 0.5;
};

// GoogleTest calls SetUpTestSuite for FastPath and again for the derived FastPathMisuse, so the
// static flag keeps Meter from being registered twice.
void ReflectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    FastTypeBuilder<Meter>("Meter")
        .FastMethod<&Meter::Add>("Add")
        .FastMethod<&Meter::Name>("Name")
        .FastMethod<&Meter::Reset>("Reset")
        .FastMethod<&Meter::Fail>("Fail")
        .FastMethod<&Meter::Destroy>("Destroy")
        .FastField<&Meter::total>("total")
        .FastField<&Meter::fixed>("fixed", false)
        .FastField<&Meter::label>("label")
        .FastProperty<&Meter::Level, &Meter::SetLevel>("Level");
}

class FastPath : public LuaTest {
protected:
    static void SetUpTestSuite() { ReflectTypes(); }
    // GoogleTest builds a new fixture for each test, so m starts with total 5 and is not yet
    // destroyed, whatever an earlier test did.
    void SetUp() override { lua.SetGlobal("m", Any(meter)); }
    std::shared_ptr<Meter> meter = std::make_shared<Meter>();
};

TEST_F(FastPath, MembersBehaveLikeTheirGenericDescriptions) {
    // total goes from 5 to 6. Level is assigned the Lua integer 2 but stored as a double, so it
    // reads back as a float, which math.type confirms.
    auto r = Run(R"(
        m.total = m.total + 1
        m.label = "x"
        m.Level = 2
        return m:Add(2, 3), m:Name("#"), m.total, m.fixed, m.Level, math.type(m.Level)
    )");
    EXPECT_EQ(r[0].AsInt(), 5);
    EXPECT_EQ(r[1].AsString(), "#x");
    EXPECT_EQ(r[2].AsInt(), 6);
    EXPECT_EQ(r[3].AsInt(), 9);
    EXPECT_EQ(r[4].AsFloat(), 2.0);
    EXPECT_EQ(r[5].AsString(), "float");
    EXPECT_EQ(meter->level, 2.0);
    Run("m:Reset()");
    EXPECT_EQ(meter->total, 0);
}

TEST_F(FastPath, TheGenericDescriptionStaysForCppCallers) {
    // These calls go through the type description with no script involved: the fast registration
    // must still fill in Get and a generic invoke taking an Any array.
    const TypeInfo* t = TypeRegistry::Instance().Find<Meter>();
    EXPECT_EQ(t->Get(meter.get(), "total").AsInt(), 5);
    Any args[] = {Any(1), Any(2)};
    EXPECT_EQ(t->FindMethod("Add")->overloads[0].invoke(meter.get(), args).AsInt(), 3);
}

struct FastMisuse {
    const char* code;
    const char* message;
};

class FastPathMisuse : public FastPath, public ::testing::WithParamInterface<FastMisuse> {};

TEST_P(FastPathMisuse, ReportsLikeTheGenericPath) { EXPECT_THAT(ErrorOf(GetParam().code), HasSubstr(GetParam().message)); }

// 2^31 is a Lua float equal to 2147483648, one more than int32 holds, so it fails on range, while
// 1.5 fails for having no integer value. Calling m.Add with a dot makes 1 the self argument. After
// Destroy the fixture still owns the Meter, so the last two rows test the destroyed mark and not a
// freed object.
INSTANTIATE_TEST_SUITE_P(
    Cases, FastPathMisuse,
    ::testing::Values(FastMisuse{"m:Add(1.5, 2)", "bad argument #1 to 'Meter.Add' (number has no integer representation)"},
                      FastMisuse{"m:Add(1, 2^31)", "bad argument #2 to 'Meter.Add' (number out of range for int32)"},
                      FastMisuse{"m:Add(1)", "too few arguments to 'Meter.Add' (expected 2, got 1)"},
                      FastMisuse{"m.Add(1, 2)", "bad self to 'Meter.Add' (Meter expected, got number"},
                      FastMisuse{"m:Name({})", "bad argument #1 to 'Meter.Name' (string expected, got table)"},
                      FastMisuse{"m.total = 'x'", "bad value for 'Meter.total' (number expected, got string)"},
                      FastMisuse{"m.fixed = 1", "attempt to write read-only property 'fixed' of 'Meter'"},
                      FastMisuse{"m:Fail()", "Meter.Fail: jammed"},
                      FastMisuse{"m:Destroy() m:Add(1, 2)", "attempt to use 'Meter.Add' of a destroyed Meter"},
                      FastMisuse{"m:Destroy() return m.total", "attempt to read 'Meter.total' of a destroyed Meter"}));

}  // namespace
}  // namespace vornel::lua::test
