/*
 * Offers the report kinds as static properties whose getters build a std::string at each read, so
 * a script receives plain string values; no setters are given.
 */
#include <string>

#include "platform/core/TypeBuilder.h"
#include "src/sdk/GameUserInfoType.h"

namespace vornel::game {

void ReflectGameUserInfoType() {
    using G = GameUserInfoType;
    TypeBuilder<G>("GameUserInfoType")
        .StaticProperty("CREATE_ROLE", +[] { return std::string(G::CREATE_ROLE); })
        .StaticProperty("LEVEL_UP", +[] { return std::string(G::LEVEL_UP); })
        .StaticProperty("LOGIN_GAME", +[] { return std::string(G::LOGIN_GAME); })
        .StaticProperty("EXIT_GAME", +[] { return std::string(G::EXIT_GAME); });
}

}  // namespace vornel::game
