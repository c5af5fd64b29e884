/*
 * Publishes the application's version in two forms on entry, then moves on to preloading at the
 * first update. For 1.2.3, ClientApp::Version becomes 1_2_3, while the screen shows "ver.1.2.3."
 * followed by GenericVersion.
 */
#include "src/app/boot/launch/ProcedureEditorMode.h"

#include "platform/engine/Application.h"
#include "src/app/ClientApp.h"
#include "src/app/boot/launch/LaunchVersion.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"

namespace vornel::game {

void ProcedureEditorMode::OnEnter() {
    ProcedureBase::OnEnter();
    const std::string version = Application::Version();
    ClientApp::Version = LaunchVersion::Underscored(version);
    LaunchVersion::Show("ver." + version + "." + ClientApp::GenericVersion);
}

void ProcedureEditorMode::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    ChangeState<ProcedurePreLoad>();
}

}  // namespace vornel::game
