/*
 * Describes LoadingUILogic to the type registry, so that its listed fields and methods can be
 * reached by name. ReflectLoadingUILogic stores the description and Type looks it up by C++ type,
 * so the registration has to run before Type can find it.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTextField.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/ui/UILogic.h"

namespace vornel::game {

// Looked up afresh at each call and not cached, so a call made before the registration does not
// fix its result for later ones.
const TypeInfo* LoadingUILogic::Type() const { return TypeRegistry::Instance().Find<LoadingUILogic>(); }

void ReflectLoadingUILogic() {
    using L = LoadingUILogic;
    // The strings are the names that lookups by name depend on, so they have to stay as they are,
    // spelling included, even if a C++ member is renamed. The lifecycle overrides and the sb
    // buffer are left out. RegisterLoadingTypes calls this once, after the UI and download types.
    TypeBuilder<L>("LoadingUILogic")
        .Base<UINativeLogic>()
        .Constructor<>()
        .StaticProperty("Instance", &L::Instance)
        .Field("currentLen", &L::currentLen)
        .Field("allLen", &L::allLen)
        .Field("tilte", &L::tilte)
        .Field("loadProgress", &L::loadProgress)
        .Field("state", &L::state)
        .Field("image", &L::image)
        .Field("controller", &L::controller)
        .Field("Boxcontroller", &L::Boxcontroller)
        .Field("wiatuiMovieClip", &L::wiatuiMovieClip)
        .Field("boxTilte", &L::boxTilte)
        .Field("YesBtn", &L::YesBtn)
        .Field("NOBtn", &L::NOBtn)
        .Field("OKBtn", &L::OKBtn)
        .Field("verLable", &L::verLable)
        .Field("speedLable", &L::speedLable)
        .Field("videoLoader", &L::videoLoader)
        .Field("fxLoader", &L::fxLoader)
        .Field("wiatui", &L::wiatui)
        .Field("loadfx", &L::loadfx)
        .Field("btnAgree", &L::btnAgree)
        .Field("btnRefuse", &L::btnRefuse)
        .Field("btnUrl", &L::btnUrl)
        .Field("IsShowSpeed", &L::IsShowSpeed)
        .Method("SetProgress", &L::SetProgress)
        .Method("SetVer", &L::SetVer)
        .Method("ShowWait", &L::ShowWait)
        .Method("YesNOBox", &L::YesNOBox)
        .Method("OKBox", &L::OKBox)
        .Method("AuthorizationBox", &L::AuthorizationBox)
        .Static("SpeedText", &L::SpeedText);
}

}  // namespace vornel::game
