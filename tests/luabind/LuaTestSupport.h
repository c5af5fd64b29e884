#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"

namespace vornel::lua::test {

// A Lua state with every registered type exposed, and shortcuts for running snippets.
class LuaTest : public ::testing::Test {
protected:
    LuaTest() { lua.ExposeTypes(); }

    std::vector<Any> Run(const std::string& code) { return lua.DoString(code, "test"); }

    // The message of the LuaError the snippet raises, or a marker when it raises none.
    std::string ErrorOf(const std::string& code) {
        try {
            lua.DoString(code, "test");
        } catch (const LuaError& e) {
            return e.Message();
        }
        return "<no error>";
    }

    LuaState lua;
};

}  // namespace vornel::lua::test
