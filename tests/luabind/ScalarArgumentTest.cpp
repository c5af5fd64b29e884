/*
 * Calls C++ methods from Lua with scalar, enum, string and object arguments and checks how each is
 * converted or refused. Gauge has a method for each kind under test, and Mix takes several kinds
 * in one call. The table cases build a snippet around a single call and compare its result or its
 * error text. A separate test covers value arguments, which the callee must own while script code
 * runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

struct Reading {
    using IsValueType = void;
    Reading() = default;
    explicit Reading(double v) : value(v) {}
    double value = 0;
};

// Parameters of every scalar kind next to strings and objects, so each conversion of a call's
// arguments meets the others.
class Gauge : public Object {
public:
    enum class Shade { Light = 1, Dark = 2 };

    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Gauge>(); }
    int Byte(std::uint8_t b) const { return b; }
    int Short(std::int16_t s) const { return s; }
    // Returns a wider signed type, so the whole unsigned range fits in the result.
    std::int64_t Unsigned(unsigned u) const { return u; }
    std::int64_t Wide(std::int64_t w) const { return w; }
    Shade Flip(Shade s) const { return s == Shade::Light ? Shade::Dark : Shade::Light; }
    bool Not(bool b) const { return !b; }
    float Half(float f) const { return f / 2; }
    // A nil gauge arrives as a null pointer and is written as "none".
    std::string Mix(int i, double d, bool b, const std::string& s, std::shared_ptr<Gauge> g) const {
        return std::to_string(i) + "|" + std::to_string(d) + "|" + (b ? "yes" : "no") + "|" + s + "|" +
               (g ? g->label : "none");
    }

    // Runs a script callback while holding the argument: the argument is the call's own copy.
    static double Hold(Reading r, const std::function<void()>& during) {
        // The callback may change the script's own Reading at this point, before the parameter is
        // read again.
        during();
        r.value += 1;
        return r.value;
    }

    std::string label = "g";
};

void ReflectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ReflectEnum<Gauge::Shade>("GaugeShade", {{"Light", 1}, {"Dark", 2}});
    TypeBuilder<Reading>("Reading").Constructor<double>().Field("value", &Reading::value);
    TypeBuilder<Gauge>("Gauge")
        .Constructor<>()
        .Field("label", &Gauge::label)
        .Method("Byte", &Gauge::Byte)
        .Method("Short", &Gauge::Short)
        .Method("Unsigned", &Gauge::Unsigned)
        .Method("Wide", &Gauge::Wide)
        .Method("Flip", &Gauge::Flip)
        .Method("Not", &Gauge::Not)
        .Method("Half", &Gauge::Half)
        .Method("Mix", &Gauge::Mix)
        .Static("Hold", &Gauge::Hold);
}

struct ScalarCase {
    const char* code;      // run after `local g = Gauge()`
    const char* expected;  // tostring of the result, or a part of the error
};

class GaugeTest : public LuaTest {
protected:
    static void SetUpTestSuite() { ReflectTypes(); }
};

class ScalarArguments : public GaugeTest, public ::testing::WithParamInterface<ScalarCase> {};

TEST_F(GaugeTest, AValueArgumentIsACopyForTheWholeCall) {
    // The copy stays at 5 while the callback sets the original to 100, so Hold returns 6. Sharing
    // the object would give 101.
    auto r = Run(R"(
        local r = Reading(5)
        local held = Gauge.Hold(r, function() r.value = 100 end)
        return held, r.value
    )");
    EXPECT_EQ(r[0].AsFloat(), 6.0);
    EXPECT_EQ(r[1].AsFloat(), 100.0);
}

TEST_P(ScalarArguments, ConvertByTheParameterType) {
    // The second gauge has the label o in place of the default g, so the Mix cases show that the
    // object passed is the one used and not the receiver.
    std::string code = std::string("local g = Gauge() local other = Gauge() other.label = 'o' return tostring(") +
                       GetParam().code + ")";
    // A result and an error message land in the same string, which lets one table hold both kinds
    // of case.
    std::string got;
    try {
        got = Run(code)[0].AsString();
    } catch (const LuaError& e) {
        got = e.Message();
    }
    EXPECT_THAT(got, HasSubstr(GetParam().expected)) << GetParam().code;
}

// A float with an integral value passes as an integer, so -2.0 and 2^53 are accepted and 1.5 is
// not. Range errors carry no argument number, unlike type errors. Zero is refused for a bool
// although Lua treats it as true, and '3' is refused for a float, yet the number 5 is accepted as
// a string.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalarArguments,
    ::testing::Values(
        ScalarCase{"g:Byte(255)", "255"},
        ScalarCase{"g:Byte(256)", "bad argument to 'Gauge.Byte' (integer out of range)"},
        ScalarCase{"g:Byte(-1)", "bad argument to 'Gauge.Byte' (integer out of range)"},
        ScalarCase{"g:Short(-2.0)", "-2"},
        ScalarCase{"g:Short(40000)", "bad argument to 'Gauge.Short' (integer out of range)"},
        ScalarCase{"g:Unsigned(7)", "7"},
        ScalarCase{"g:Unsigned(-1)", "bad argument to 'Gauge.Unsigned' (integer out of range)"},
        ScalarCase{"g:Wide(2^53)", "9007199254740992"},
        ScalarCase{"g:Wide(1.5)", "bad argument #1 to 'Gauge.Wide' (number has no integer representation)"},
        ScalarCase{"g:Flip(GaugeShade.Light)", "2"},
        ScalarCase{"g:Not(false)", "true"},
        ScalarCase{"g:Not(0)", "bad argument #1 to 'Gauge.Not' (boolean expected, got number)"},
        ScalarCase{"g:Half(3)", "1.5"},
        ScalarCase{"g:Half('3')", "bad argument #1 to 'Gauge.Half' (number expected, got string)"},
        ScalarCase{"g:Mix(1, 2, true, 'x', other)", "1|2.000000|yes|x|o"},
        ScalarCase{"g:Mix(1, 2, false, 5, nil)", "1|2.000000|no|5|none"},
        ScalarCase{"g:Mix(1, 2, true, 'x', 'g')", "bad argument #5 to 'Gauge.Mix' (Gauge expected, got string)"},
        ScalarCase{"g:Mix(1, 2, true, {}, other)", "bad argument #4 to 'Gauge.Mix' (string expected, got table)"}));

}  // namespace
}  // namespace vornel::lua::test
