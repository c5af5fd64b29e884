#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/BindingError.h"
#include "platform/luabind/LuaValue.h"
#include "platform/luabind/NativeFunction.h"
#include "src/lua/Lang.h"

namespace vornel::game {

const TypeInfo* Lang::Type() const { return TypeRegistry::Instance().Find<Lang>(); }

namespace {

constexpr const char* kGetLang = "Lang.GetLang";

[[noreturn]] void BadId(const std::string& why) {
    throw lua::BindingError(std::string("bad argument #1 to '") + kGetLang + "' (" + why + ")");
}

std::string IdText(const std::span<Any> args) {
    if (args.empty()) BadId("number or string expected, got no value");
    const Any& id = args[0];
    switch (id.GetKind()) {
        case Any::Kind::Int: return std::to_string(id.AsInt());
        case Any::Kind::Float: {
            double d = id.AsFloat();
            if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15)
                BadId("number has no integer representation");
            return std::to_string(static_cast<std::int64_t>(d));
        }
        case Any::Kind::String: return id.AsString();
        case Any::Kind::None: BadId("number or string expected, got nil");
        case Any::Kind::Foreign: {
            auto* value = dynamic_cast<const lua::LuaValue*>(id.AsForeign().get());
            BadId("number or string expected, got " + (value ? value->Ref().TypeName() : id.AsForeign()->Describe()));
        }
        default: BadId(std::string("number or string expected, got ") + Any::KindName(id.GetKind()));
    }
}

// Scripts call GetLang with any number of format arguments, which a fixed parameter list cannot take: the
// member is a static property whose value is a native function receiving every argument.
Any GetLangFromScript(std::span<Any> args) {
    std::string id = IdText(args);
    return Any(Lang::GetLang(id, std::span<const Any>(args.data() + 1, args.size() - 1)));
}

}  // namespace

void ReflectLang() {
    TypeBuilder<Lang> b("Lang");
    b.Static("GetInstance", &Lang::GetInstance).Static("Load", &Lang::Load);
    PropertyInfo getLang;
    getLang.name = "GetLang";
    getLang.isStatic = true;
    getLang.value = ParamInfo{ValueType::Function};
    auto fn = std::make_shared<lua::NativeFunction>(&GetLangFromScript);
    getLang.get = [fn](void*) { return Any(std::shared_ptr<ForeignValue>(fn)); };
    b.Info().AddProperty(std::move(getLang));
}

}  // namespace vornel::game
