/*
 * Registers UILuaData so that scripts can build an open request from a module name, with or
 * without data, and reach its fields, including the LastLuaData link.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/UILuaData.h"

namespace vornel::game {

const TypeInfo* UILuaData::Type() const { return TypeRegistry::Instance().Find<UILuaData>(); }

void ReflectUILuaData() {
    using D = UILuaData;
    TypeBuilder<D>("UILuaData")
        .Constructor<std::string>()
        .Constructor<std::string, Any>()
        .Field("LastLuaData", &D::LastLuaData)
        .Field("fn", &D::fn)
        .Field("userData", &D::userData)
        .Field("UIFormAssetName", &D::UIFormAssetName)
        .Field("GroupName", &D::GroupName);
}

}  // namespace vornel::game
