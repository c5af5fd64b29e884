#pragma once

namespace vornel::game {

// The kinds of player reports, for the Lua scripts.
struct GameUserInfoType {
    static constexpr const char* CREATE_ROLE = "CREATE_ROLE";
    static constexpr const char* LEVEL_UP = "LEVEL_UP";
    static constexpr const char* LOGIN_GAME = "LOGIN_GAME";
    static constexpr const char* EXIT_GAME = "EXIT_GAME";
};

}  // namespace vornel::game
