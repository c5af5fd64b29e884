/*
 * Opens model dragging to scripts. No constructor is registered, so scripts reach the object
 * through the static property inst, put a model on dragAgent if they use StartDragEx, and read
 * dragging for the state.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiGraph.h"
#include "src/ui/ModelHolderDragDrop.h"

namespace vornel::game {

const TypeInfo* ModelHolderDragDrop::Type() const { return TypeRegistry::Instance().Find<ModelHolderDragDrop>(); }

void ReflectModelHolderDragDrop() {
    using D = ModelHolderDragDrop;
    using Holder = std::shared_ptr<ui::ModelHolder>;
    auto b = TypeBuilder<D>("ModelHolderDragDrop");
    b.StaticProperty("inst", &D::inst).Property("dragAgent", &D::dragAgent).Property("dragging", &D::dragging);
    TypeInfo& info = b.Info();
    // A C++ default argument is not part of a method's type, so each call form is registered on
    // its own. The shorter lambdas leave the touch id out and the compiler fills in -1.
    reflection::Method<D, void, Holder, Any>(info, "StartDrag",
                                             [](D& d, const Holder& s, const Any& data) { d.StartDrag(s, data); });
    reflection::Method<D, void, Holder, Any, int>(
        info, "StartDrag", [](D& d, const Holder& s, const Any& data, int touch) { d.StartDrag(s, data, touch); });
    reflection::Method<D, void, Any>(info, "StartDragEx", [](D& d, const Any& data) { d.StartDragEx(data); });
    reflection::Method<D, void, Any, int>(info, "StartDragEx",
                                          [](D& d, const Any& data, int touch) { d.StartDragEx(data, touch); });
    b.Method("Cancel", &D::Cancel);
}

}  // namespace vornel::game
