/*
 * Gives WWWForm its type lookup and describes it for reflection, with a constructor, methods to
 * add and read fields, and Count and Data as properties without setters.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/webrequest/WWWForm.h"

namespace vornel::fw {

const TypeInfo* WWWForm::Type() const { return TypeRegistry::Instance().Find<WWWForm>(); }

void ReflectWWWForm() {
    TypeBuilder<WWWForm>("WWWForm")
        .Constructor<>()
        .Method("AddField", &WWWForm::AddField)
        .Property("Count", &WWWForm::Count)
        .Method("GetFieldName", &WWWForm::GetFieldName)
        .Method("GetFieldValue", &WWWForm::GetFieldValue)
        .Property("Data", &WWWForm::Data);
}

}  // namespace vornel::fw
