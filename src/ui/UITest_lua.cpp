/*
 * Registers the test component with the reflection registry. Its fields are exposed so that the
 * child, controller and page can be set before OnCreated reads them.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/UITest.h"

namespace vornel::game {

const TypeInfo* UITest::Type() const { return TypeRegistry::Instance().Find<UITest>(); }

void ReflectUITest() {
    TypeBuilder<UITest>("UITest")
        .Base<Component>()
        .Constructor<>()
        .Field("componentPath", &UITest::componentPath)
        .Field("CtlName", &UITest::CtlName)
        .Field("CtlIndex", &UITest::CtlIndex)
        .Method("OnCreated", &UITest::OnCreated);
}

}  // namespace vornel::game
