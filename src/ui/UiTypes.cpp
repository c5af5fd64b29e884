#include "src/ui/UiTypes.h"

#include "src/app/AppTypes.h"
#include "src/app/ClientApp.h"
#include "src/ui/UIExtension.h"

namespace vornel::game {

void ReflectUIExtension();

void RegisterUiTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterAppTypes();
    ReflectUIExtension();
    ClientApp::SetEscapeHandler(&UIExtension::EscapeUI);
}

}  // namespace vornel::game
