/*
 * Passes functions across the Lua boundary in both directions and checks values, identity and
 * errors. Lua functions become a Handler or a std::function that C++ calls with typed arguments,
 * and a std::function held in a Button field becomes callable from a script. The scripts reach the
 * fixture's Button through the global button, so callbacks assigned in one Run are still there for
 * the next Run of the same test. Errors raised in Lua must come out in C++ as LuaError, with a
 * message and a traceback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "tests/luabind/LuaTestSupport.h"

namespace vornel::lua::test {
namespace {

using ::testing::HasSubstr;

// Keeps callbacks the way runtime components do.
class Button : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Button>(); }
    void Click(int times) {
        if (onClick) onClick(times);
    }
    int Combine(const Handler<int(int, int)>& f, int a, int b) const { return f(a, b); }
    // Drops a handler equal to one already stored, so subscribing twice has no effect. This rests
    // on Handler's equality comparing the underlying Lua function.
    void Subscribe(const Handler<void(Any)>& h) {
        for (const auto& existing : handlers)
            if (existing == h) return;
        handlers.push_back(h);
    }

    std::function<void(int)> onClick;
    // Starts out holding a C++ lambda, so a script that reads it gets a function that did not come
    // from Lua.
    std::function<int(int)> twice = [](int x) { return 2 * x; };
    std::vector<Handler<void(Any)>> handlers;
};

void ReflectTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeBuilder<Button>("Button")
        .Constructor<>()
        .Method("Click", &Button::Click)
        .Method("Combine", &Button::Combine)
        .Method("Subscribe", &Button::Subscribe)
        .Field("onClick", &Button::onClick)
        .Field("twice", &Button::twice);
}

class Handlers : public LuaTest {
protected:
    static void SetUpTestSuite() { ReflectTypes(); }
    void SetUp() override { lua.SetGlobal("button", Any(button)); }

    // Wraps a Lua global as a Handler of the given signature. The script defining the function
    // must have run first.
    template <class Sig>
    Handler<Sig> Global(const std::string& name) {
        return Handler<Sig>(lua.Globals().GetFunction(name));
    }

    std::shared_ptr<Button> button = std::make_shared<Button>();
};

TEST_F(Handlers, ALuaFunctionIsCallableFromCppWithTypedArgumentsAndResult) {
    Run("function OnGameUpdate(dt, real) last = dt + real end function Mul(a, b) return a * b end");
    auto update = Global<void(float, float)>("OnGameUpdate");
    update(0.25f, 0.5f);
    // 0.25 and 0.5 are exact in binary, so the sum can be compared with 0.75 without a tolerance.
    EXPECT_EQ(lua.GetGlobal("last").AsFloat(), 0.75);
    EXPECT_EQ(Global<int(int, int)>("Mul")(6, 7), 42);
    EXPECT_THROW(Global<std::string(int, int)>("Mul")(2, 3), LuaError);  // a number does not fit a string result
}

TEST_F(Handlers, LuaFunctionsConvertToStdFunctionAndHandlerParameters) {
    // Each Click goes from Lua into C++ and back into the Lua closure, whose local got keeps its
    // value between calls: 3 + 4 gives 7. Combine receives its function as a Handler parameter and
    // returns 10 - 4.
    auto r = Run(R"(
        local got = 0
        button.onClick = function(n) got = got + n end
        button:Click(3)
        button:Click(4)
        return got, button:Combine(function(a, b) return a - b end, 10, 4)
    )");
    EXPECT_EQ(r[0].AsInt(), 7);
    EXPECT_EQ(r[1].AsInt(), 6);
    ASSERT_TRUE(button->onClick);
}

TEST_F(Handlers, NilGivesAnEmptyHandler) {
    Run("button.onClick = function() end");
    Run("button.onClick = nil");
    EXPECT_FALSE(button->onClick);
    // Calling an empty Handler raises LuaError, so callers need no separate catch for
    // std::bad_function_call here.
    EXPECT_THROW(Handler<void()>()(), LuaError);
}

TEST_F(Handlers, ALuaFunctionStoredInCppComesBackAsTheSameFunction) {
    // rawequal compares identity, so a new wrapper around f would fail even if it behaved the
    // same.
    auto r = Run("local f = function() end button.onClick = f return rawequal(button.onClick, f)");
    EXPECT_TRUE(r[0].AsBool());
}

TEST_F(Handlers, ACppFunctionIsCallableFromLua) {
    auto r = Run("return button.twice(21), type(button.twice)");
    EXPECT_EQ(r[0].AsInt(), 42);
    EXPECT_EQ(r[1].AsString(), "function");
}

TEST_F(Handlers, ALuaErrorReachesTheCppCallerWithItsTraceback) {
    Run("function Fail(x)\n  local t = nil\n  return t.field + x\nend\nfunction Outer(x) local v = Fail(x) return v end");
    try {
        Global<int(int)>("Outer")(1);
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("[string \"test\"]:3: attempt to index a nil value"));
        EXPECT_THAT(e.Traceback(), HasSubstr("stack traceback:"));
        EXPECT_THAT(e.Traceback(), HasSubstr("in function 'Fail'"));
        EXPECT_THAT(e.Traceback(), HasSubstr("in function 'Outer'"));
    }
}

TEST_F(Handlers, AnErrorInsideACallbackCalledFromLuaPropagatesThroughTheBinding) {
    EXPECT_THAT(ErrorOf("button.onClick = function(n) error('boom ' .. n) end button:Click(2)"),
                HasSubstr("boom 2"));
    try {
        // Uses the callback that the previous script left on the button, now with 5.
        Run("button:Click(5)");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("boom 5"));
        EXPECT_THAT(e.Traceback(), HasSubstr("stack traceback:"));
    }
}

TEST_F(Handlers, NonStringErrorObjectsAreDescribed) {
    // The error value is a table without a text form, so the message can only describe its type.
    Run("function Raise() error({code = 1}) end");
    try {
        Global<void()>("Raise")();
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_EQ(e.Message(), "(error object is a table value)");
    }
}

TEST_F(Handlers, HandlersAreEqualWhenTheyHoldTheSameLuaFunction) {
    // AliasA holds the same function value as A, while B has an equally empty body but is a
    // different function. Two empty handlers also compare equal.
    Run("function A() end function B() end AliasA = A");
    auto a = Global<void()>("A");
    EXPECT_TRUE(a == Global<void()>("AliasA"));
    EXPECT_FALSE(a == Global<void()>("B"));
    EXPECT_FALSE(a == Handler<void()>());
    EXPECT_TRUE(Handler<void()>() == Handler<void()>());
}

TEST_F(Handlers, AnEqualHandlerIsTheSameFunctionPassedAgain) {
    Run(R"(
        local f = function() end
        button:Subscribe(f)
        button:Subscribe(f)
        button:Subscribe(function() end)
    )");
    // The second Subscribe(f) is ignored, but the last closure is a new function, which leaves two
    // handlers.
    EXPECT_EQ(button->handlers.size(), 2u);
}

}  // namespace
}  // namespace vornel::lua::test
