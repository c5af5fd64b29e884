#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/version/CryptUtility.h"

namespace vornel::game {

void ReflectCryptUtility() {
    using C = CryptUtility;
    // A Lua string is the byte array, so the text and byte overloads of AESEncrypt are one call from Lua.
    TypeBuilder<C>("CryptUtility")
        .StaticField("NetMsgPassWord", &C::NetMsgPassWord)
        .StaticField("ABPassWord", &C::ABPassWord)
        .StaticField("LuaHeadName", &C::LuaHeadName)
        .Static("AESEncrypt", static_cast<Bytes (*)(const Bytes&, const std::string&)>(&C::AESEncrypt))
        .Static("AESDecrypt", &C::AESDecrypt)
        .Static("EnMD5", &C::EnMD5)
        .Static("EncryptLuaScripts", &C::EncryptLuaScripts)
        .Static("DecryptLuaScripts", &C::DecryptLuaScripts);
}

}  // namespace vornel::game
