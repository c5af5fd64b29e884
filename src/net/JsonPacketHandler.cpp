/*
 * Passes the text of a received JsonPacket to the scripts, and does nothing for another packet
 * type or when the Lua component is gone.
 */
#include "src/net/JsonPacketHandler.h"

#include "src/app/ClientApp.h"
#include "src/lua/LuaComponent.h"
#include "src/net/JsonPacket.h"

namespace vornel::game {

std::int32_t JsonPacketHandler::Id() const { return JsonPacket::kId; }

void JsonPacketHandler::Handle(const std::shared_ptr<Object>&, const std::shared_ptr<fw::Packet>& packet) {
    auto json = std::dynamic_pointer_cast<JsonPacket>(packet);
    if (!json) return;
    auto lua = ClientApp::Lua.Lock();
    if (!lua) return;
    // Looked up for each message, so no handler is kept between calls.
    if (auto netMsg = lua->GlobalHandler<void(const std::string&)>("NetMsg")) netMsg(json->JsonData);
}

}  // namespace vornel::game
