#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/luabind/JsonModule.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"

namespace vornel::lua::test {

// A Lua state with `json = require("rapidjson")`, and shortcuts for running snippets.
class Json : public ::testing::Test {
protected:
    Json() {
        OpenJsonModule(lua.L());
        lua.DoString("json = require('rapidjson')");
    }
    std::vector<Any> Run(const std::string& code) { return lua.DoString(code, "test"); }
    std::string Str(const std::string& code) { return Run(code)[0].AsString(); }
    bool Bool(const std::string& code) { return Run(code)[0].AsBool(); }
    // The message of the error the snippet raises, or a marker when it raises none.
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

// A folder of its own for files a test writes, removed afterwards; the global `dir` holds its path.
class JsonFiles : public Json {
protected:
    JsonFiles() {
        std::filesystem::create_directories(dir);
        lua.SetGlobal("dir", Any(dir.string()));
    }
    ~JsonFiles() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string FolderName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return "vornel_json_" + std::to_string(::getpid()) + "_" + name;
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / FolderName();
};

}  // namespace vornel::lua::test
