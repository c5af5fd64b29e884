/*
 * Makes the UI classes known to reflection in one pass and connects two hooks. RegisterUiTypes
 * registers the libraries these classes build on, then the classes themselves, and last sets the
 * escape handler and installs the loader extension. The reflect functions are declared by hand and
 * not through headers, so a name that differs from its definition shows up only at link time.
 */
#include "src/ui/UiTypes.h"

#include "platform/engine/render/RenderTypes.h"
#include "platform/engine/video/VideoTypes.h"
#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/ui/UITypes.h"
#include "platform/uikit/UiKitTypes.h"
#include "src/app/AppTypes.h"
#include "src/app/ClientApp.h"
#include "src/ui/LoaderExtension.h"
#include "src/ui/UIExtension.h"

namespace vornel::game {

// A new class needs a declaration here and a call in RegisterUiTypes; the declaration alone
// registers nothing.
void ReflectUILuaData();
void ReflectInjection();
void ReflectUIInjection();
void ReflectGoWarperData();
void ReflectvideoRes();
void ReflectOpenUIFormStartEventArgs();
void ReflectCloseUIFormEventArgs();
void ReflectGetOrCreateWindowEventArgs();
void ReflectGaussianBlur();
void ReflectExceptGaussianBlur();
void ReflectUIModelLogic();
void ReflectUIExtension();
void ReflectRefPackage();
void ReflectUIPackageManager();
void ReflectUIAssets();
void ReflectUiKitExtension();
void ReflectModelHolderDragDrop();
void ReflectLoaderExtension();
void ReflectUIPackageLogic();
void ReflectUILogic();
void ReflectUINativeComponent();
void ReflectUINativeLogic();
void ReflectDebugUILogic();
void ReflectUITest();

void RegisterUiTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call that comes back here from one of the registrations
    // below returns at once instead of recursing.
    registered = true;
    // The libraries go first because the classes after them build on their types: UIPackageLogic,
    // for one, names fw::UIFormLogic as its base.
    RegisterAppTypes();
    fw::RegisterUITypes();
    fw::RegisterEntityManagerTypes();
    ui::RegisterUiKitTypes();
    RegisterRenderTypes();
    RegisterVideoTypes();
    ReflectUILuaData();
    ReflectInjection();
    ReflectUIInjection();
    ReflectGoWarperData();
    ReflectvideoRes();
    ReflectOpenUIFormStartEventArgs();
    ReflectCloseUIFormEventArgs();
    ReflectGetOrCreateWindowEventArgs();
    ReflectGaussianBlur();
    ReflectExceptGaussianBlur();
    ReflectUIModelLogic();
    ReflectUIExtension();
    ReflectRefPackage();
    ReflectUIPackageManager();
    ReflectUIAssets();
    ReflectUiKitExtension();
    ReflectModelHolderDragDrop();
    ReflectLoaderExtension();
    ReflectUIPackageLogic();
    ReflectUILogic();
    ReflectUINativeComponent();
    ReflectUINativeLogic();
    ReflectDebugUILogic();
    ReflectUITest();
    ClientApp::SetEscapeHandler(&UIExtension::EscapeFromApp);
    LoaderExtension::Install();
}

}  // namespace vornel::game
