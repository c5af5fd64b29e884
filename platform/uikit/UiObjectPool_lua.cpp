/*
 * Registers UiObjectPool for scripts with a default constructor; count has no setter, so it
 * changes only through GetObject, ReturnObject and Clear.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/UiObjectPool.h"

namespace vornel::ui {

void ReflectUiObjectPool() {
    using P = UiObjectPool;
    TypeBuilder<P>("UiObjectPool")
        .Constructor<>()
        .Property("count", &P::Count)
        .Method("GetObject", &P::GetObject)
        .Method("ReturnObject", &P::ReturnObject)
        .Method("Clear", &P::Clear);
}

}  // namespace vornel::ui
