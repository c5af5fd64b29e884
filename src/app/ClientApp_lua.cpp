/*
 * Describes ClientApp to the reflection registry, through which scripts reach its static values,
 * touchTarget and two static functions. The service slots are added as static properties generated
 * from ClientApp::Entries, so that table decides which ones scripts see.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/ClientApp.h"

namespace vornel::game {

const TypeInfo* ClientApp::Type() const { return TypeRegistry::Instance().Find<ClientApp>(); }

void ReflectClientApp() {
    TypeBuilder<ClientApp> b("ClientApp");
    b.Base<Component>()
        .Constructor<>()
        .StaticField("LoadingModel", &ClientApp::LoadingModel)
        .StaticField("runPlatform", &ClientApp::runPlatform)
        .StaticField("resourceVersionInfo", &ClientApp::resourceVersionInfo)
        .StaticField("CheckVersionUrl", &ClientApp::CheckVersionUrl)
        .StaticField("Version", &ClientApp::Version)
        .StaticField("systemLanguage", &ClientApp::systemLanguage)
        .StaticField("baseLanguage", &ClientApp::baseLanguage)
        .StaticField("GenericVersion", &ClientApp::GenericVersion)
        .StaticProperty("touchTarget", &ClientApp::touchTarget)
        .Static("setDesignContentScale", &ClientApp::setDesignContentScale)
        .Static("Quit", &ClientApp::Quit);
    // Each slot is typed as the common component base and gets a getter but no setter here. The
    // getter reads the slot at each access, so a script sees components filled or cleared after
    // registration.
    for (const ClientApp::NamedEntry& e : ClientApp::Entries()) {
        PropertyInfo p;
        p.name = e.name;
        p.isStatic = true;
        p.value = ParamOf<std::shared_ptr<fw::FrameworkComponent>>();
        auto read = e.read;
        p.get = [read](void*) { return Any(read()); };
        b.Info().AddProperty(std::move(p));
    }
}

}  // namespace vornel::game
