/*
 * Checks how require finds modules through loaders added to a LuaState. The fixture's loader looks
 * names up in a map and records each request, so the tests can see both what was loaded and how
 * often the loader was asked. A loader returns a chunk name with the script's bytes, or nullopt to
 * pass the request on to the next loader and then to Lua's own searchers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"

namespace vornel::lua {
namespace {

using ::testing::HasSubstr;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A script store answering by module name, as the game's script store does.
class Loaders : public ::testing::Test {
protected:
    Loaders() {
        // The lambda captures the fixture and uses scripts and asked, which are initialised before
        // this constructor body runs.
        lua.AddLoader([this](const std::string& module) -> std::optional<std::pair<std::string, Bytes>> {
            // Recorded before the lookup, so misses are listed too.
            asked.push_back(module);
            auto it = scripts.find(module);
            if (it == scripts.end()) return std::nullopt;
            return std::pair{"Scripts/" + module + ".bytes", Text(it->second)};
        });
    }
    std::string ErrorOf(const std::string& code) {
        try {
            lua.DoString(code);
        } catch (const LuaError& e) {
            return e.Message();
        }
        return "<no error>";
    }

    LuaState lua;
    std::map<std::string, std::string> scripts{
        {"game.util", "local M = {} function M.Twice(x) return 2 * x end return M"},
        {"game.broken", "local x = 1\nerror('broken module')"},
        {"game.syntax", "local = 1"},
        {"string", "return 'shadowed'"},
    };
    std::vector<std::string> asked;
};

TEST_F(Loaders, RequireAsksTheLoaderAndRunsItsChunkOnce) {
    auto r = lua.DoString("local a = require('game.util') local b = require('game.util') return a.Twice(4), rawequal(a, b)");
    EXPECT_EQ(r[0].AsInt(), 8);
    EXPECT_TRUE(r[1].AsBool());
    // A single entry: the second require was answered from package.loaded, which is also why a and
    // b are the same table.
    EXPECT_EQ(asked, std::vector<std::string>{"game.util"});
}

TEST_F(Loaders, TheLoaderIsAskedBeforeTheOtherSearchers) {
    // The string library is already in package.loaded, and require would return it without asking
    // a searcher.
    lua.DoString("package.loaded.string = nil");
    EXPECT_EQ(lua.DoString("return require('string')")[0].AsString(), "shadowed");
}

TEST_F(Loaders, TheChunkNameNamesTheScriptInErrors) {
    EXPECT_THAT(ErrorOf("require('game.broken')"), HasSubstr("Scripts/game.broken.bytes:2: broken module"));
    EXPECT_THAT(ErrorOf("require('game.syntax')"),
                HasSubstr("error loading module 'game.syntax' from 'Scripts/game.syntax.bytes'"));
}

// The loaders' own line must stand beside those of the preload and path searchers, so the message
// shows everywhere Lua looked.
TEST_F(Loaders, AMissingModuleFailsWithLuasOwnErrorAfterTheOtherSearchers) {
    std::string msg = ErrorOf("require('no.such')");
    EXPECT_THAT(msg, HasSubstr("module 'no.such' not found"));
    EXPECT_THAT(msg, HasSubstr("no script 'no.such' from the script loaders"));
    EXPECT_THAT(msg, HasSubstr("no field package.preload['no.such']"));
    EXPECT_THAT(msg, HasSubstr("no file"));
}

TEST_F(Loaders, LaterLoadersAreAskedWhenEarlierOnesHaveNothing) {
    // The fixture's loader has no "extra" and returns nullopt, which lets this one answer.
    lua.AddLoader([](const std::string& module) -> std::optional<std::pair<std::string, Bytes>> {
        if (module != "extra") return std::nullopt;
        return std::pair{std::string("extra.lua"), Text("return 'second'")};
    });
    EXPECT_EQ(lua.DoString("return require('extra')")[0].AsString(), "second");
}

}  // namespace
}  // namespace vornel::lua
