/*
 * Describes the preload component, its two event records and the boot step to the reflection
 * registry, and implements their Type methods as lookups in that registry. The Reflect functions
 * have to run before Type can find the descriptions; RegisterPreloadTypes calls them. Keeping this
 * here leaves the headers free of the type builder.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/hotupdate/preload/PreLoadAllCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadComponent.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"

namespace vornel::game {

// Looks the description up on each call instead of caching it, so a call made before registration
// does not fix its result for later ones.
const TypeInfo* PreLoadComponent::Type() const { return TypeRegistry::Instance().Find<PreLoadComponent>(); }
const TypeInfo* PreLoadCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<PreLoadCompleteEventArgs>();
}
const TypeInfo* PreLoadAllCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<PreLoadAllCompleteEventArgs>();
}
const TypeInfo* ProcedurePreLoad::Type() const { return TypeRegistry::Instance().Find<ProcedurePreLoad>(); }

// The strings are the names reflected code uses, separate from the C++ members they point to:
// changing a string breaks such callers even though the C++ code still compiles. The component
// references and Start are not described.
void ReflectPreLoadComponent() {
    using P = PreLoadComponent;
    TypeBuilder<P>("PreLoadComponent")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("PreAssets", &P::PreAssets, false)
        .Field("loadFileList", &P::loadFileList, false)
        .Field("LoadProgressCount", &P::LoadProgressCount, false)
        .Field("MaxLoadProgressCount", &P::MaxLoadProgressCount, false)
        .Field("LoadFailedCount", &P::LoadFailedCount, false)
        .Field("FailedAssets", &P::FailedAssets, false)
        .Field("State", &P::State, false)
        .Method("AddPreLoad", &P::AddPreLoad)
        .Method("StartPreLoad", &P::StartPreLoad)
        .Method("GetAsset", &P::GetAsset)
        .Method("UnLoadAsset", &P::UnLoadAsset);
}

// Each record exposes its EventId as a static property, so the id can be had without an instance,
// as a subscription needs it.
void ReflectPreLoadEventArgs() {
    using C = PreLoadCompleteEventArgs;
    TypeBuilder<C>("PreLoadCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &C::EventId)
        .Field("Progress", &C::Progress)
        .Field("MaxProgress", &C::MaxProgress)
        .Field("AssetName", &C::AssetName)
        .Field("Asset", &C::Asset)
        .Method("Fill", &C::Fill)
        .Method("Clear", &C::Clear);
    using A = PreLoadAllCompleteEventArgs;
    TypeBuilder<A>("PreLoadAllCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &A::EventId)
        .Field("Progress", &A::Progress)
        .Method("Fill", &A::Fill)
        .Method("Clear", &A::Clear);
}

// Only isDone is described; listAttempts and listFailed are left to C++ code.
void ReflectProcedurePreLoad() {
    TypeBuilder<ProcedurePreLoad>("ProcedurePreLoad")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("isDone", &ProcedurePreLoad::isDone);
}

}  // namespace vornel::game
