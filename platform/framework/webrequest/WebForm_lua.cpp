/*
 * Describes WebForm to the reflection registry under the name "WebForm", with Count and Data bound
 * to a getter only, and looks that description up again for Type().
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/webrequest/WebForm.h"

namespace vornel::fw {

const TypeInfo* WebForm::Type() const { return TypeRegistry::Instance().Find<WebForm>(); }

void ReflectWebForm() {
    TypeBuilder<WebForm>("WebForm")
        .Constructor<>()
        .Method("AddField", &WebForm::AddField)
        .Property("Count", &WebForm::Count)
        .Method("GetFieldName", &WebForm::GetFieldName)
        .Method("GetFieldValue", &WebForm::GetFieldValue)
        .Property("Data", &WebForm::Data);
}

}  // namespace vornel::fw
