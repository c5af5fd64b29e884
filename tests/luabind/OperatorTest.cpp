/*
 * Runs Lua operators on reflected C++ types and checks which overload answers and what is raised
 * when none fits. Operators are registered as statics named after Lua metamethods, on value types
 * such as Money and Rate and on the reference class Bag, from which Chest takes its own. Core
 * types supply the vector, quaternion, matrix and color cases. The parameterized suites turn a
 * table of snippets into results or into parts of error messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/TypeBuilder.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two value types whose product is declared by the second one only, while the first has a product
// of its own: Lua asks the left operand's metatable, which must still find Rate's overload.
struct Money {
    using IsValueType = void;
    Money() = default;
    explicit Money(double c) : cents(c) {}
    double cents = 0;
};

struct Rate {
    using IsValueType = void;
    Rate() = default;
    explicit Rate(double f) : factor(f) {}
    double factor = 1;
};

// A reference class with operators, and a derived class that inherits them.
class Bag : public Object {
public:
    explicit Bag(int n = 0) : items(n) {}
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Bag>(); }
    void Destroy() { MarkDestroyed(); }
    int items;
};

class Chest : public Bag {
public:
    using Bag::Bag;
    // Reports Chest rather than Bag, so that the object is seen as its own class.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Chest>(); }
};

using BagPtr = std::shared_ptr<Bag>;

void ReflectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The snippets also use core types such as Vector3 and Quaternion, which have to be registered
    // before a Lua state exposes its types.
    RegisterCoreTypes();
    TypeBuilder<Money>("Money")
        .Constructor<double>()
        .Field("cents", &Money::cents)
        .Static("__mul", +[](const Money& m, double k) { return Money(m.cents * k); });
    // Two overloads share one name and differ in the left operand. The one taking Money serves a
    // product whose left operand belongs to another class.
    TypeBuilder<Rate>("Rate")
        .Constructor<double>()
        .Field("factor", &Rate::factor)
        .Static("__mul", +[](const Money& m, const Rate& r) { return Money(m.cents * r.factor); })
        .Static("__mul", +[](const Rate& a, const Rate& b) { return Rate(a.factor * b.factor); });
    // Equality compares the number of items, so two separate bags of 2 are equal under == yet
    // differ under rawequal.
    TypeBuilder<Bag>("Bag")
        .Constructor<int>()
        .Field("items", &Bag::items)
        .Method("Destroy", &Bag::Destroy)
        .Static("__len", +[](BagPtr b) { return b->items; })
        .Static("__eq", +[](BagPtr a, BagPtr b) { return a->items == b->items; })
        .Static("__lt", +[](BagPtr a, BagPtr b) { return a->items < b->items; })
        .Static("__concat", +[](BagPtr a, const std::string& s) { return std::to_string(a->items) + s; })
        .Static("__tostring", +[](BagPtr b) { return "bag of " + std::to_string(b->items); });
    // No operator is registered here, so what Chest can do with #, <, .. and tostring comes
    // through its base.
    TypeBuilder<Chest>("Chest").Base<Bag>().Constructor<int>();
}

class Operators : public LuaTest {
protected:
    // Runs before the first fixture is built, and so before LuaTest exposes the registered types.
    static void SetUpTestSuite() { ReflectTypes(); }
};

struct ArithmeticCase {
    const char* expression;  // evaluates to a value with x, y and z
    float x, y, z;
};

class VectorArithmetic : public Operators, public ::testing::WithParamInterface<ArithmeticCase> {};

// The expression must give a value with x, y and z. A Vector4 works too, its w being left unread.
// The tolerance absorbs the rounding of the rotation cases.
TEST_P(VectorArithmetic, PicksTheOverloadByOperandTypes) {
    auto r = Run(std::string("local v = ") + GetParam().expression + " return v.x, v.y, v.z");
    EXPECT_NEAR(r[0].AsFloat(), GetParam().x, 1e-5) << GetParam().expression;
    EXPECT_NEAR(r[1].AsFloat(), GetParam().y, 1e-5) << GetParam().expression;
    EXPECT_NEAR(r[2].AsFloat(), GetParam().z, 1e-5) << GetParam().expression;
}

// A turn of 90 degrees about y takes (0, 0, 1) to (1, 0, 0), and two turns of 45 must combine to
// the same. In the last case the scales 2 and (1, 2, 3) multiply to (2, 4, 6), which the vector of
// ones makes visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorArithmetic,
    ::testing::Values(
        ArithmeticCase{"Vector3(1, 2, 3) + Vector3(1, 1, 1)", 2, 3, 4},
        ArithmeticCase{"Vector3(1, 2, 3) - Vector3(1, 1, 1)", 0, 1, 2},
        ArithmeticCase{"Vector3(1, 2, 3) * 2", 2, 4, 6},
        ArithmeticCase{"2 * Vector3(1, 2, 3)", 2, 4, 6},
        ArithmeticCase{"Vector3(2, 4, 6) / 2", 1, 2, 3},
        ArithmeticCase{"-Vector3(1, -2, 3)", -1, 2, -3},
        ArithmeticCase{"Quaternion.Euler(0, 90, 0) * Vector3(0, 0, 1)", 1, 0, 0},
        ArithmeticCase{"(Quaternion.Euler(0, 45, 0) * Quaternion.Euler(0, 45, 0)) * Vector3(0, 0, 1)", 1, 0, 0},
        ArithmeticCase{"Matrix4x4.Scale(Vector3(2, 3, 4)) * Vector4(1, 1, 1, 1)", 2, 3, 4},
        ArithmeticCase{"Matrix4x4.Scale(Vector3(2, 2, 2)) * Matrix4x4.Scale(Vector3(1, 2, 3)) * Vector4.one", 2, 4,
                       6}));

TEST_F(Operators, ColorsAndVector2MultiplyByTheirOwnTypeAndByNumbersOnEitherSide) {
    // The Vector2 line mixes both forms: (1, 2) * (3, 4) is (3, 8), and taking away 0.5 * (2, 2) =
    // (1, 1) leaves (2, 7).
    auto r = Run(R"(
        local a = Color(0.5, 1, 1, 1) * Color(0.5, 0.5, 1, 1)
        local b, c = Color(1, 1, 1, 1) * 0.5, 0.25 * Color(1, 1, 1, 1)
        local v = Vector2(1, 2) * Vector2(3, 4) - 0.5 * Vector2(2, 2)
        return a.r, a.g, b.g, c.b, v.x, v.y
    )");
    EXPECT_FLOAT_EQ(r[0].AsFloat(), 0.25f);
    EXPECT_FLOAT_EQ(r[1].AsFloat(), 0.5f);
    EXPECT_FLOAT_EQ(r[2].AsFloat(), 0.5f);
    EXPECT_FLOAT_EQ(r[3].AsFloat(), 0.25f);
    EXPECT_FLOAT_EQ(r[4].AsFloat(), 2.0f);
    EXPECT_FLOAT_EQ(r[5].AsFloat(), 7.0f);
}

TEST_F(Operators, EqualityUsesTheTypesOwnComparisonAndIsFalseAcrossTypes) {
    auto r = Run(R"(
        local v = Vector3(1, 2, 3)
        return v == Vector3(1, 2, 3), v ~= Vector3(1, 2, 4), v == Vector3(1, 2, 3.000001),
               v == Vector2(1, 2), v == Quaternion.identity, Quaternion.identity == Quaternion(0, 0, 0, 1)
    )");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_TRUE(r[2].AsBool());  // within the vector's tolerance
    EXPECT_FALSE(r[3].AsBool());
    EXPECT_FALSE(r[4].AsBool());
    EXPECT_TRUE(r[5].AsBool());
}

TEST_F(Operators, TostringUsesTheStaticWhenTheClassHasOne) {
    // Matrix4x4 prints its class name and then text that the test leaves open, so just the prefix
    // is compared.
    auto r = Run(R"(return tostring(Vector3(1, 2, 3)), tostring(Matrix4x4.identity), tostring(Bag(3)))");
    EXPECT_EQ(r[0].AsString(), "(1.00, 2.00, 3.00)");
    EXPECT_THAT(r[1].AsString(), StartsWith("Matrix4x4: "));
    EXPECT_EQ(r[2].AsString(), "bag of 3");
}

TEST_F(Operators, AnOperatorOfTheOtherOperandsClassIsFound) {
    // Money's own __mul takes a number, so 200 * 1.5 gives 300. For m * Rate(0.25) it does not
    // fit, and Rate's overload gives 200 * 0.25 = 50.
    auto r = Run(R"(
        local m = Money(200)
        local a, b = m * 1.5, m * Rate(0.25)
        return a.cents, b.cents, (Rate(2) * Rate(3)).factor
    )");
    EXPECT_DOUBLE_EQ(r[0].AsFloat(), 300.0);
    EXPECT_DOUBLE_EQ(r[1].AsFloat(), 50.0);
    EXPECT_DOUBLE_EQ(r[2].AsFloat(), 6.0);
}

TEST_F(Operators, ReferenceClassesAndTheirDerivedClassesGetOperators) {
    // A Chest is accepted where the operators take a BagPtr, so 2 < 5 compares a bag with a chest.
    // Comparing a bag with a Vector3 must give false and not raise an error.
    auto r = Run(R"(
        local a, b, c = Bag(2), Bag(2), Chest(5)
        return #a, a == b, rawequal(a, b), a < c, #c, c .. "!", a == Vector3(), tostring(c)
    )");
    EXPECT_EQ(r[0].AsInt(), 2);
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_FALSE(r[2].AsBool());
    EXPECT_TRUE(r[3].AsBool());
    EXPECT_EQ(r[4].AsInt(), 5);
    EXPECT_EQ(r[5].AsString(), "5!");
    EXPECT_FALSE(r[6].AsBool());
    EXPECT_EQ(r[7].AsString(), "bag of 5");
}

TEST_F(Operators, ADestroyedObjectPrintsAsDestroyed) {
    // Bag has a __tostring that would read items and say "bag of 1". Once the object is destroyed,
    // the fixed text has to replace it.
    auto r = Run("local b = Bag(1) b:Destroy() return tostring(b)");
    EXPECT_EQ(r[0].AsString(), "Bag: destroyed");
}

struct OperatorMisuse {
    const char* code;
    const char* message;
};

class OperatorErrors : public Operators, public ::testing::WithParamInterface<OperatorMisuse> {};

TEST_P(OperatorErrors, RaiseAnErrorNamingTheOperator) {
    EXPECT_THAT(ErrorOf(GetParam().code), HasSubstr(GetParam().message));
}

// The first case names the argument that is wrong, while the __mul cases list the operand types
// because no overload fits them. Vector3 has no ordering and Money has no __add, so those two give
// messages in the style of Lua's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperatorErrors,
    ::testing::Values(
        OperatorMisuse{"return Vector3(1, 2, 3) + 1",
                       "[string \"test\"]:1: bad argument #2 to 'Vector3.__add' (Vector3 expected, got number)"},
        OperatorMisuse{"return Vector3() * Quaternion.identity",
                       "no matching overload of 'Vector3.__mul' for (Vector3, Quaternion) "
                       "(overloads take 2 arguments)"},
        OperatorMisuse{"return Vector3() * 'x'", "no matching overload of 'Vector3.__mul' for (Vector3, string)"},
        OperatorMisuse{"return Vector3() < Vector3()", "attempt to compare two Vector3 values"},
        OperatorMisuse{"return Money(1) + Money(2)", "attempt to perform arithmetic on a Money value"}));

}  // namespace
}  // namespace vornel::lua::test
