/*
 * Exercises the reflection data that RegisterCoreTypes puts in the TypeRegistry, reaching vectors,
 * quaternions, colours, rects and matrices by name as a script binding would. The fixture
 * registers the types before each test and offers helpers that look up a type, pick an overload or
 * constructor by argument count and invoke it. Arguments and results travel as Any, and instance
 * members work on the object whose address is passed. The registry is shared by the whole process,
 * so repeated registration must leave it unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Rect.h"
#include "platform/core/Type.h"

using namespace vornel;

namespace {

class CoreTypesTest : public testing::Test {
protected:
    // Runs once per test against the same registry, so it relies on registration being repeatable,
    // which the first test checks.
    void SetUp() override { RegisterCoreTypes(); }

    // Throws instead of returning null, so a missing type fails the test with its name and callers
    // can use the reference directly.
    static const TypeInfo& TypeNamed(const std::string& name) {
        const TypeInfo* t = TypeRegistry::Instance().Find(name);
        if (!t) throw std::runtime_error(name + " is not registered");
        return *t;
    }

    // Calls the overload of a static with as many parameters as arguments.
    static Any CallStatic(const std::string& type, const std::string& method, std::vector<Any>& args) {
        // The first overload with the right number of parameters wins and the types are not looked
        // at. Overloads of equal length, such as those of __mul, must therefore be picked by hand.
        const MethodInfo* m = TypeNamed(type).FindMethod(method);
        if (!m) throw std::runtime_error(type + "." + method + " is not registered");
        for (const Overload& o : m->overloads)
            if (o.params.size() == args.size()) return o.invoke(nullptr, args);
        throw std::runtime_error("no overload of " + method + " with " + std::to_string(args.size()));
    }
    // Takes braced lists, which cannot bind to the non-const reference above. Inside, args is an
    // lvalue, so the call goes to that version and does not recurse. Values written back into the
    // arguments are lost with the temporary.
    static Any CallStatic(const std::string& type, const std::string& method, std::vector<Any>&& args) {
        return CallStatic(type, method, args);
    }

    // A static property belongs to no object, so its getter is called with null.
    static Any StaticValue(const std::string& type, const std::string& name) {
        return TypeNamed(type).FindProperty(name)->get(nullptr);
    }

    // Matches by count alone too: two arguments for Vector3 select the constructor that leaves z
    // at 0.
    static Any Construct(const std::string& type, std::vector<Any> args) {
        for (const ConstructorInfo& c : TypeNamed(type).Constructors())
            if (c.params.size() == args.size()) return c.create(args);
        throw std::runtime_error("no constructor of " + type + " with " + std::to_string(args.size()));
    }
};

}  // namespace

TEST_F(CoreTypesTest, RegisteringTwiceAddsNothing) {
    // SetUp has already registered the types, so these counts are the baseline and the call below
    // is the repeat. A second set of overloads would show up as a larger count.
    std::size_t constructors = TypeNamed("Vector3").Constructors().size();
    std::size_t overloads = TypeNamed("Quaternion").FindMethod("Euler")->overloads.size();
    RegisterCoreTypes();
    EXPECT_EQ(constructors, TypeNamed("Vector3").Constructors().size());
    EXPECT_EQ(overloads, TypeNamed("Quaternion").FindMethod("Euler")->overloads.size());
}

TEST_F(CoreTypesTest, EveryTypeIsAValueTypeWithItsFloatFields) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    // The rows are the fields that must exist, not a full list; the matrix row is a sample of its
    // cells.
    const Case cases[] = {
        {"Vector2", {"x", "y"}},
        {"Vector3", {"x", "y", "z"}},
        {"Vector4", {"x", "y", "z", "w"}},
        {"Quaternion", {"x", "y", "z", "w"}},
        {"Color", {"r", "g", "b", "a"}},
        {"Rect", {"x", "y", "width", "height"}},
        {"Matrix4x4", {"m00", "m13", "m32"}},
    };
    for (const Case& c : cases) {
        const TypeInfo& t = TypeNamed(c.type);
        EXPECT_TRUE(t.IsValueType()) << c.type;
        for (const char* f : c.fields) {
            const PropertyInfo* p = t.FindProperty(f);
            // A fatal assertion, since the lines below dereference p.
            ASSERT_NE(nullptr, p) << c.type << "." << f;
            EXPECT_TRUE(p->isField);
            EXPECT_EQ(ValueType::Float, p->value.kind);
            EXPECT_TRUE(p->set) << c.type << "." << f;
        }
    }
    // The channels are stored as bytes but exposed as integers, so the setter has to check their
    // range.
    EXPECT_EQ(ValueType::Int32, TypeNamed("Color32").FindProperty("g")->value.kind);
}

TEST_F(CoreTypesTest, ConstructAndAccessFields) {
    Any made = Construct("Vector3", {1, 2.5, 3});
    ASSERT_NE(nullptr, made.Unbox<Vector3>());
    Vector3 v = *made.Unbox<Vector3>();
    EXPECT_EQ(Vector3(1, 2.5f, 3), v);
    const TypeInfo& t = TypeNamed("Vector3");
    // Get and Set work on the object behind the pointer, so v itself changes. The integer -4 is
    // accepted for a float field.
    EXPECT_EQ(Any(2.5), t.Get(&v, "y"));
    t.Set(&v, "z", Any(-4));
    EXPECT_EQ(-4.0f, v.z);
    EXPECT_EQ(Vector3(1, 2, 0), *Construct("Vector3", {1, 2}).Unbox<Vector3>());
    // Three arguments leave alpha at 1, an opaque colour.
    EXPECT_EQ(Color(1, 0, 0, 1), *Construct("Color", {1, 0, 0}).Unbox<Color>());
    EXPECT_EQ(Rect(1, 2, 3, 4), *Construct("Rect", {1, 2, 3, 4}).Unbox<Rect>());
}

TEST_F(CoreTypesTest, PropertiesAndTheirErrors) {
    Vector3 v(3, 4, 0);
    const TypeInfo& t = TypeNamed("Vector3");
    // The length is sqrt(9 + 16) = 5, and dividing by it gives 0.6 and 0.8.
    EXPECT_EQ(Any(5.0), t.Get(&v, "magnitude"));
    EXPECT_EQ(Any::Box(Vector3(0.6f, 0.8f, 0)), t.Get(&v, "normalized"));
    // A read-only property, an unknown name and a value of the wrong kind are reported with the
    // same exception type.
    EXPECT_THROW(t.Set(&v, "magnitude", Any(1)), TypeError);
    EXPECT_THROW(t.Get(&v, "w"), TypeError);
    EXPECT_THROW(t.Set(&v, "x", Any("one")), TypeError);

    Quaternion q;
    // This property has a setter though it is not a plain x, y, z or w field: assigning the angles
    // replaces the whole rotation.
    TypeNamed("Quaternion").Set(&q, "eulerAngles", Any::Box(Vector3(0, 90, 0)));
    EXPECT_EQ(Quaternion::Euler(0, 90, 0), q);

    Color32 c;
    // 300 does not fit a byte and must be refused; a bare cast would quietly store 300 - 256 = 44.
    EXPECT_THROW(TypeNamed("Color32").Set(&c, "r", Any(300)), TypeError);
    TypeNamed("Color32").Set(&c, "r", Any(255));
    EXPECT_EQ(255, c.r);
}

TEST_F(CoreTypesTest, StaticsAndConstants) {
    EXPECT_EQ(Any::Box(Vector3::forward), StaticValue("Vector3", "forward"));
    EXPECT_EQ(Any::Box(Vector3::zero), StaticValue("Vector3", "zero"));
    EXPECT_EQ(Any::Box(Color::white), StaticValue("Color", "white"));
    EXPECT_EQ(Any::Box(Quaternion::identity), StaticValue("Quaternion", "identity"));
    EXPECT_NEAR(MathUtil::Deg2Rad, StaticValue("MathUtil", "Deg2Rad").AsFloat(), 1e-9);
    // The points differ by (3, 4, 0), so the distance is 5.
    EXPECT_EQ(Any(5.0), CallStatic("Vector3", "Distance", {Any::Box(Vector3(1, 1, 1)), Any::Box(Vector3(4, 5, 1))}));
    EXPECT_EQ(Any(2.0), CallStatic("MathUtil", "Clamp", {Any(7.5), Any(0), Any(2)}));
}

TEST_F(CoreTypesTest, QuaternionStaticsAndOperators) {
    // A quarter turn about y carries forward onto right, so the angle, vector and look-direction
    // forms must agree.
    Any q = CallStatic("Quaternion", "Euler", {0, 90, 0});
    EXPECT_EQ(q, CallStatic("Quaternion", "Euler", {Any::Box(Vector3(0, 90, 0))}));
    EXPECT_EQ(q, CallStatic("Quaternion", "LookRotation", {Any::Box(Vector3::right)}));

    // Both overloads of __mul take two values; their parameter types tell them apart.
    const MethodInfo* mul = TypeNamed("Quaternion").FindMethod("__mul");
    // Checked fatally because both entries are indexed below. Their order matters as well: the
    // quaternion product comes first and the rotated vector second.
    ASSERT_EQ(2u, mul->overloads.size());
    EXPECT_EQ(&TypeNamed("Quaternion"), mul->overloads[0].params[1].type);
    EXPECT_EQ(&TypeNamed("Vector3"), mul->overloads[1].params[1].type);
    std::vector<Any> args = {q, Any::Box(Vector3::forward)};
    Any rotated = mul->overloads[1].invoke(nullptr, args);
    ASSERT_NE(nullptr, rotated.Unbox<Vector3>());
    EXPECT_EQ(Vector3::right, *rotated.Unbox<Vector3>());
    // The invoker checks the argument types itself, so a vector passed where a quaternion belongs
    // throws instead of being reinterpreted.
    EXPECT_THROW(mul->overloads[0].invoke(nullptr, args), AnyError);
}

TEST_F(CoreTypesTest, OutArgumentsComeBackInTheirSlots) {
    Quaternion q = Quaternion::AngleAxis(30, Vector3::up);
    // The slots go in empty because they are pure outputs; invoke fills the first with the angle
    // in degrees and the second with the axis.
    std::vector<Any> args = {Any(), Any()};
    TypeNamed("Quaternion").FindMethod("ToAngleAxis")->overloads[0].invoke(&q, args);
    EXPECT_NEAR(30.0, args[0].AsFloat(), 1e-3);
    ASSERT_NE(nullptr, args[1].Unbox<Vector3>());
    EXPECT_EQ(Vector3::up, *args[1].Unbox<Vector3>());

    // A named vector selects the by-reference CallStatic, so what the call writes into slot 2 can
    // still be read afterwards. That slot starts at 0.0, so a positive value proves the write.
    std::vector<Any> damp = {0.0, 10.0, 0.0, 0.3, 0.02};
    Any value = CallStatic("MathUtil", "SmoothDamp", damp);
    EXPECT_GT(value.AsFloat(), 0.0);
    EXPECT_GT(damp[2].AsFloat(), 0.0);  // the velocity was written back
}

TEST_F(CoreTypesTest, MethodsChangeTheValueTheyAreCalledOn) {
    Vector3 v(0, 0, 5);
    // The method works through the pointer, not on a copy: (0, 0, 5) becomes (0, 0, 1).
    TypeNamed("Vector3").FindMethod("Normalize")->overloads[0].invoke(&v, {});
    EXPECT_EQ(Vector3::forward, v);
    Matrix4x4 m = Matrix4x4::identity;
    // Row 0, column 3, then the value, which lands in m03.
    std::vector<Any> cell = {0, 3, 7.0};
    TypeNamed("Matrix4x4").FindMethod("Set")->overloads[0].invoke(&m, cell);
    EXPECT_EQ(7.0f, m.m03);
    // Row 4 is past the last row, 3. The std::out_of_range thrown for it passes through invoke
    // without being turned into a TypeError.
    std::vector<Any> bad = {4, 0};
    EXPECT_THROW(TypeNamed("Matrix4x4").FindMethod("Get")->overloads[0].invoke(&m, bad), std::out_of_range);
}

TEST_F(CoreTypesTest, ToStringGivesReadableText) {
    EXPECT_EQ(Any("(1.00, 2.50, -3.00)"), CallStatic("Vector3", "__tostring", {Any::Box(Vector3(1, 2.5f, -3))}));
    EXPECT_EQ(Any("RGBA(1.000, 0.922, 0.016, 1.000)"), CallStatic("Color", "__tostring", {Any::Box(Color::yellow)}));
    EXPECT_EQ(Any("RGBA(255, 235, 4, 255)"),
              CallStatic("Color32", "__tostring", {Any::Box(Color32(255, 235, 4, 255))}));
    // The invoker wants a non-const pointer. The constant may be passed only because ToHtmlRGBA
    // does not write; a method that changes its object must not be called this way.
    EXPECT_EQ(Any("#ffeb04ff"),
              TypeNamed("Color").FindMethod("ToHtmlRGBA")->overloads[0].invoke(const_cast<Color*>(&Color::yellow), {}));
}
