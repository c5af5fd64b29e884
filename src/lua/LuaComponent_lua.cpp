#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/LuaConvert.h"
#include "src/lua/LuaComponent.h"

namespace vornel::game {

const TypeInfo* LuaComponent::Type() const { return TypeRegistry::Instance().Find<LuaComponent>(); }

void ReflectLuaComponent() {
    using L = LuaComponent;
    TypeBuilder<L> b("LuaComponent");
    b.Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("m_LastOperationElapse", &L::m_LastOperationElapse)
        .Field("m_UnloadUnusedAssetsInterval", &L::m_UnloadUnusedAssetsInterval)
        .Field("Memroy", &L::Memroy)
        .Method("InitLua", &L::InitLua)
        .Method("AddScripts", &L::AddScripts)
        .Method("HasScripts", &L::HasScripts)
        .Method("StartLua", &L::StartLua)
        .Method("NewClassObj", &L::NewClassObj)
        .Method("ArrayToTable", &L::ArrayToTable)
        .Method("Subscribe", &L::Subscribe)
        .Method("UnSubscribe", &L::UnSubscribe);
    // Scripts see the machine as its global table.
    reflection::ReadOnly<L, lua::LuaTable>(b.Info(), "Env", [](L& host) {
        return host.Env() ? host.Env()->Globals() : lua::LuaTable();
    });
    reflection::Method<L, Any, const std::string&, std::string&>(
        b.Info(), "GetScripts", [](L& host, const std::string& fn, std::string& s) {
            const Bytes* chunk = host.GetScripts(fn, s);
            return chunk ? Any(*chunk) : Any();
        });
    // The argument may be left out: Fire(id) raises the event with nil.
    Overload fire = detail::MakeOverload<void, std::int32_t, const Any&>(
        [](void* self, std::int32_t& id, Any& userData) { TypeBuilder<L>::Self(self)->Fire(id, userData); });
    fire.params[1].optional = true;
    b.Info().AddMethod("Fire", false, std::move(fire));
}

}  // namespace vornel::game
