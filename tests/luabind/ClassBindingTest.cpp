/*
 * Exercises a C++ to Lua class binding from the script side: small C++ types are described to the
 * type registry, Lua snippets construct and use them, and the resulting values or error texts are
 * compared. ReflectTypes does the registering from the fixture's suite setup, so the types exist
 * before a snippet names them. Run hands back a snippet's results in return order, indexed from
 * zero, while ErrorOf yields the message of a snippet that fails. The parameterised suite near the
 * end pairs wrong calls with the text they must raise.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

// Does not derive from Object, unlike Shape; the IsValueType alias marks it instead. The defaulted
// comparison looks at x and y, so two separately built points with equal coordinates are equal,
// which the value type test relies on from Lua.
struct Point {
    using IsValueType = void;
    Point() = default;
    Point(float px, float py) : x(px), y(py) {}
    float x = 0;
    float y = 0;
    float Sum() const { return x + y; }
    bool operator==(const Point&) const = default;
};

class Shape : public Object {
public:
    // Each class in the hierarchy overrides this, so a Square held through a Shape pointer still
    // reports Square. The lookup depends on ReflectTypes having registered the class.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Shape>(); }
    virtual std::string Describe() const { return "shape " + name; }
    int Sides() const { return sides_; }
    void SetSides(int s) { sides_ = s; }
    void Destroy() { MarkDestroyed(); }

    std::string name = "plain";

private:
    int sides_ = 0;
};

class Square : public Shape {
public:
    // The jump from 1 to 5 is useful: reading 5 back for Hatched shows that the numeric value
    // travels, not the position in the list, which would be 2.
    enum class Fill { None = 0, Solid = 1, Hatched = 5 };

    Square() = default;
    explicit Square(double s) : side(s) {}
    Square(double s, const std::string& n) : side(s) { name = n; }
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Square>(); }

    std::string Describe() const override { return "square " + name; }
    double Area() const { return side * side; }
    int Add(int a, int b) const { return a + b; }
    // The three overloads return text naming the parameter type that was picked, so a script
    // result reveals which one ran.
    std::string Scale(int f) const { return "int " + std::to_string(f); }
    std::string Scale(double) const { return "double"; }
    std::string Scale(const std::string& s) const { return "string " + s; }
    // Valid indexes are 0 to 3. On failure corner is left untouched; on success it becomes (index,
    // side), so index 2 on a square of side 7 gives (2, 7).
    bool TryGetCorner(int index, Point& corner) const {
        if (index < 0 || index > 3) return false;
        corner = Point(static_cast<float>(index), static_cast<float>(side));
        return true;
    }
    // Integer division rounds toward zero and rest takes what remains, so the two parts add up to
    // total: 7 splits into 3 and 4, and 9 into 4 and 5.
    void Split(int total, int& half, int& rest) const {
        half = total / 2;
        rest = total - half;
    }
    Fill GetFill() const { return fill; }
    static std::string Version() { return "1.0"; }
    void Fail() const { throw std::runtime_error("no way"); }

    double side = 1;
    Fill fill = Fill::None;
    // No constructor changes this counter. The statics test increments it once from Lua and
    // expects exactly 1, so another test that writes it would disturb that result.
    static int created;
};
int Square::created = 0;

// Declared at namespace scope in C++; it becomes a member of Square for scripts only through the
// NestedIn call in ReflectTypes.
struct Corner {
    using IsValueType = void;
    int index = 0;
};

struct ShapeExtension {
    // The first parameter decides which class gains the method. A script may write sq:Label("#"),
    // with sq filling s, or call it through ShapeExtension and pass the object explicitly.
    static std::string Label(std::shared_ptr<Shape> s, const std::string& prefix) { return prefix + s->name; }
};

// A class whose members take objects, for the is-a checks.
struct Canvas {
    // A null pointer is a legal input here and yields "nothing", which makes a nil argument from
    // Lua observable.
    static std::string Paint(std::shared_ptr<Shape> s) { return s ? s->Describe() : "nothing"; }
    static double SquareArea(std::shared_ptr<Square> s) { return s->Area(); }
    static float PointSum(Point p) { return p.Sum(); }
};

void ReflectTypes() {
    // Both the plain and the parameterised suite inherit SetUpTestSuite, so this function is
    // entered once for each of them. The flag keeps the second entry from registering the same
    // types again.
    static bool done = false;
    if (done) return;
    done = true;
    TypeBuilder<Point>("Point")
        .Constructor<>()
        .Constructor<float, float>()
        .Field("x", &Point::x)
        .Field("y", &Point::y)
        .Method("Sum", &Point::Sum);
    TypeBuilder<Shape>("Shape")
        .Constructor<>()
        .Field("name", &Shape::name)
        .Property("Sides", &Shape::Sides, &Shape::SetSides)
        .Method("Describe", &Shape::Describe)
        .Method("Destroy", &Shape::Destroy);
    // Scale is registered three times under one name. The casts are required because
    // &Square::Scale alone does not say which overload is meant. Describe is not repeated here,
    // since it is reached through the Shape base.
    TypeBuilder<Square>("Square")
        .Base<Shape>()
        .Constructor<>()
        .Constructor<double>()
        .Constructor<double, const std::string&>()
        .Field("side", &Square::side)
        .Field("fill", &Square::fill)
        .Property("Area", &Square::Area)
        .Method("Add", &Square::Add)
        .Method("Scale", static_cast<std::string (Square::*)(int) const>(&Square::Scale))
        .Method("Scale", static_cast<std::string (Square::*)(double) const>(&Square::Scale))
        .Method("Scale", static_cast<std::string (Square::*)(const std::string&) const>(&Square::Scale))
        .Method("TryGetCorner", &Square::TryGetCorner)
        .Method("Split", &Square::Split)
        .Method("GetFill", &Square::GetFill)
        .Method("Fail", &Square::Fail)
        .Static("Version", &Square::Version)
        .StaticField("created", &Square::created);
    // Must follow the Square registration, because the outer type is obtained by looking Square up
    // in the registry.
    ReflectEnum<Square::Fill>("Square.Fill", {{"None", 0}, {"Solid", 1}, {"Hatched", 5}})
        .SetOuter(TypeRegistry::Instance().Find<Square>());
    TypeBuilder<Corner>("Square.Corner").NestedIn<Square>().Constructor<>().Field("index", &Corner::index);
    TypeBuilder<ShapeExtension>("ShapeExtension").Extension("Label", &ShapeExtension::Label);
    TypeBuilder<Canvas>("Canvas")
        .Static("Paint", &Canvas::Paint)
        .Static("SquareArea", &Canvas::SquareArea)
        .Static("PointSum", &Canvas::PointSum);
}

class ClassBinding : public LuaTest {
protected:
    static void SetUpTestSuite() { ReflectTypes(); }
};

TEST_F(ClassBinding, CallingTheClassTableConstructsByArgumentCountAndType) {
    // Square() keeps the member initialiser, so its side is 1. Square(3) passes a Lua integer,
    // which has to be accepted by the constructor taking a double.
    auto r = Run(R"(
        local a, b, c = Square(), Square(3), Square(2, "named")
        return a.side, b.side, c.side, c.name, Point(1, 2):Sum()
    )");
    EXPECT_EQ(r[0].AsFloat(), 1.0);
    EXPECT_EQ(r[1].AsFloat(), 3.0);
    EXPECT_EQ(r[2].AsFloat(), 2.0);
    EXPECT_EQ(r[3].AsString(), "named");
    EXPECT_EQ(r[4].AsFloat(), 3.0);
}

TEST_F(ClassBinding, OverloadsAreChosenByArgumentType) {
    // Lua keeps integers and floats apart, so 2 selects the int overload and 2.5 the double one.
    auto r = Run(R"(local s = Square() return s:Scale(2), s:Scale(2.5), s:Scale("x"))");
    EXPECT_EQ(r[0].AsString(), "int 2");
    EXPECT_EQ(r[1].AsString(), "double");
    EXPECT_EQ(r[2].AsString(), "string x");
}

TEST_F(ClassBinding, MethodsFieldsPropertiesAndStatics) {
    // Area has no setter and is computed on reading, so after side becomes 4 it gives 16 rather
    // than the 9 of the original side. The last call passes s by hand, which is what the colon
    // form does implicitly.
    auto r = Run(R"(
        local s = Square(3)
        s.side = 4
        s.Sides = 4
        Square.created = Square.created + 1
        return s.Area, s.Sides, s:Add(2, 3), Square.Version(), Square.created, Square.Add(s, 1, 1)
    )");
    EXPECT_EQ(r[0].AsFloat(), 16.0);
    EXPECT_EQ(r[1].AsInt(), 4);
    EXPECT_EQ(r[2].AsInt(), 5);
    EXPECT_EQ(r[3].AsString(), "1.0");
    EXPECT_EQ(r[4].AsInt(), 1);
    EXPECT_EQ(Square::created, 1);
    EXPECT_EQ(r[5].AsInt(), 2);
}

TEST_F(ClassBinding, BaseMembersWorkOnDerivedObjectsWithVirtualDispatch) {
    // Naming Shape.Describe explicitly does not force the base version: the registered pointer
    // refers to a virtual method, so calling it on a Square still runs Square's override.
    auto r = Run(R"(
        local s = Square(1, "box")
        s.name = "crate"
        return s:Describe(), Shape.Describe(s), s.name
    )");
    EXPECT_EQ(r[0].AsString(), "square crate");
    EXPECT_EQ(r[1].AsString(), "square crate");
    EXPECT_EQ(r[2].AsString(), "crate");
}

TEST_F(ClassBinding, DerivedObjectIsAcceptedWhereBaseIsExpectedButNotTheReverse) {
    // The nil argument arrives as a null shared_ptr, which Paint turns into "nothing".
    auto r = Run(R"(return Canvas.Paint(Square(1, "a")), Canvas.Paint(Shape()), Canvas.Paint(nil))");
    EXPECT_EQ(r[0].AsString(), "square a");
    EXPECT_EQ(r[1].AsString(), "shape plain");
    EXPECT_EQ(r[2].AsString(), "nothing");
    EXPECT_THAT(ErrorOf("Canvas.SquareArea(Shape())"),
                HasSubstr("bad argument #1 to 'Canvas.SquareArea' (Square expected, got Shape)"));
    EXPECT_THAT(ErrorOf("Canvas.Paint(Point())"),
                HasSubstr("bad argument #1 to 'Canvas.Paint' (Shape expected, got Point)"));
}

TEST_F(ClassBinding, ExtensionMethodsAreMethodsOfTheExtendedClassAndItsDerivedClasses) {
    auto r = Run(R"(
        local sq = Square(1, "sq")
        return sq:Label("#"), ShapeExtension.Label(sq, "#"), Shape():Label("~")
    )");
    EXPECT_EQ(r[0].AsString(), "#sq");
    EXPECT_EQ(r[1].AsString(), "#sq");
    EXPECT_EQ(r[2].AsString(), "~plain");
}

TEST_F(ClassBinding, EnumsAndNestedTypesAreFieldsOfTheirOuterClass) {
    auto r = Run(R"(
        local s = Square()
        s.fill = Square.Fill.Hatched
        return Square.Fill.Solid, s.fill, s:GetFill() == Square.Fill.Hatched, math.type(Square.Fill.None)
    )");
    EXPECT_EQ(r[0].AsInt(), 1);
    EXPECT_EQ(r[1].AsInt(), 5);
    EXPECT_TRUE(r[2].AsBool());
    EXPECT_EQ(r[3].AsString(), "integer");
    // The names are sorted before joining, so the expected text does not depend on the order in
    // which pairs delivers them.
    auto names = Run(R"(
        local names = {}
        for name, value in pairs(Square.Fill) do names[#names + 1] = name .. "=" .. value end
        table.sort(names)
        return table.concat(names, ","), Square.Corner().index
    )");
    EXPECT_EQ(names[0].AsString(), "Hatched=5,None=0,Solid=1");
    EXPECT_EQ(names[1].AsInt(), 0);
    // A misspelt enum name must raise an error instead of quietly reading as nil.
    EXPECT_THAT(ErrorOf("return Square.Fill.Striped"), HasSubstr("unknown member 'Striped' of 'Square.Fill'"));
    EXPECT_THAT(ErrorOf("Square.Fill.Solid = 3"), HasSubstr("attempt to set 'Solid' of the enum 'Square.Fill'"));
}

TEST_F(ClassBinding, OutParametersComeBackAsExtraResults) {
    // The C++ return value comes first and the out parameters follow in declaration order; Split
    // returns void, so its results are just half and rest. Out arguments may be omitted or given
    // as placeholders: s:Split(9, 0, 0) ignores the zeros and gives 4 and 5.
    auto r = Run(R"(
        local s = Square(7)
        local ok, corner = s:TryGetCorner(2)
        local bad, none = s:TryGetCorner(9)
        local half, rest = s:Split(7)
        local h2, r2 = s:Split(9, 0, 0)
        return ok, corner.x, corner.y, bad, half, rest, h2, r2
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsFloat(), 2.0);
    EXPECT_EQ(r[2].AsFloat(), 7.0);
    EXPECT_FALSE(r[3].AsBool());
    EXPECT_EQ(r[4].AsInt(), 3);
    EXPECT_EQ(r[5].AsInt(), 4);
    EXPECT_EQ(r[6].AsInt(), 4);
    EXPECT_EQ(r[7].AsInt(), 5);
}

TEST_F(ClassBinding, ValueTypesAreCopiesWithFieldAccess) {
    // Writing 99 into c must not reach the square, so a second TryGetCorner(1) still gives x = 1.
    // PointSum sees the change made through q: 10 + 2 = 12.
    auto r = Run(R"(
        local p = Point(1, 2)
        local q = p
        q.x = 10
        local s = Square(2)
        local ok, c = s:TryGetCorner(1)
        c.x = 99
        local _, again = s:TryGetCorner(1)
        return p.x, Canvas.PointSum(p), again.x, Point(1, 2) == Point(1, 2), Point(1, 2) == Point(2, 1)
    )");
    EXPECT_EQ(r[0].AsFloat(), 10.0);  // same userdata: Lua assignment does not copy
    EXPECT_EQ(r[1].AsFloat(), 12.0);
    EXPECT_EQ(r[2].AsFloat(), 1.0);
    EXPECT_TRUE(r[3].AsBool());
    EXPECT_FALSE(r[4].AsBool());
}

// One wrong snippet and a fragment its error must contain. The snippet may use the local s, a
// default Square that the test body puts in front of it.
struct MisuseCase {
    const char* code;
    const char* message;
};

// Deriving from ClassBinding brings in the Lua state and the type registration as well as the
// parameter access.
class ClassBindingMisuse : public ClassBinding, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(ClassBindingMisuse, RaisesAnErrorNamingClassMemberAndArgument) {
    EXPECT_THAT(ErrorOf(std::string("local s = Square() ") + GetParam().code), HasSubstr(GetParam().message));
}

// Argument counts and positions leave out self, so s:Add(1) reports one argument of two. With a
// dot, s.Add(1, 2) puts 1 in the self position, hence the complaint about self. 3000000000 is a
// valid Lua integer but exceeds the int32 maximum of 2147483647. Errors on Sides name Shape, the
// class that declares it, although the object is a Square. The Fail case expects the text of the
// C++ exception behind the member's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassBindingMisuse,
    ::testing::Values(
        MisuseCase{"s:Add(1.5, 2)", "bad argument #1 to 'Square.Add' (number has no integer representation)"},
        MisuseCase{"s:Add(1, 2^40)", "bad argument #2 to 'Square.Add' (number out of range for int32)"},
        MisuseCase{"s:Add(1, 3000000000)", "bad argument #2 to 'Square.Add' (number out of range for int32)"},
        MisuseCase{"s:Add('a', 1)", "bad argument #1 to 'Square.Add' (number expected, got string)"},
        MisuseCase{"s:Add(1)", "too few arguments to 'Square.Add' (expected 2, got 1)"},
        MisuseCase{"s:Add(1, 2, 3)", "too many arguments to 'Square.Add' (expected 2, got 3)"},
        MisuseCase{"s.Add(1, 2)", "bad self to 'Square.Add' (Square expected, got number; call methods with ':')"},
        MisuseCase{"Shape.Describe(Point())", "bad self to 'Shape.Describe' (Shape expected, got Point"},
        MisuseCase{"s:Foo()", "attempt to access unknown member 'Foo' of 'Square'"},
        MisuseCase{"s.foo = 1", "attempt to set unknown member 'foo' of 'Square'"},
        MisuseCase{"s.Area = 3", "attempt to write read-only property 'Area' of 'Square'"},
        MisuseCase{"s.Describe = 3", "attempt to overwrite method 'Describe' of 'Square'"},
        MisuseCase{"s.side = 'wide'", "bad value for 'Square.side' (number expected, got string)"},
        MisuseCase{"s.Sides = 2.5", "bad value for 'Shape.Sides' (number has no integer representation)"},
        MisuseCase{"s:Scale(true)", "no matching overload of 'Square.Scale' for (boolean) (overloads take 1 argument)"},
        MisuseCase{"s:Scale(1, 2)", "no matching overload of 'Square.Scale' for 2 arguments (overloads take 1 argument)"},
        MisuseCase{"Square(1, 2, 3)",
                   "no matching overload of 'Square' for 3 arguments (overloads take 0, 1 or 2 arguments)"},
        MisuseCase{"Square.Nope()", "attempt to access unknown member 'Nope' of 'Square'"},
        MisuseCase{"ShapeExtension()", "'ShapeExtension' has no constructor"},
        MisuseCase{"s:Fail()", "Square.Fail: no way"},
        MisuseCase{"Point(1, 'y')", "bad argument #2 to 'Point' (number expected, got string)"}));

TEST_F(ClassBinding, ErrorsCarryTheCallersPosition) {
    // The newline places the faulty call on the second line of the chunk, so the expected prefix
    // proves that the position is that of the Lua caller.
    EXPECT_THAT(ErrorOf("local s = Square()\ns:Add(1.5, 2)"), HasSubstr("[string \"test\"]:2: bad argument #1"));
}

}  // namespace
}  // namespace vornel::lua::test
