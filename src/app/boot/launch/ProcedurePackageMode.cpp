/*
 * Starts the resource initialisation on entry and then polls IsDone every frame, so the state
 * change is made from the update hook and not from within the resource manager's callback.
 */
#include "src/app/boot/launch/ProcedurePackageMode.h"

#include "platform/engine/Application.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/boot/launch/LaunchVersion.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"

namespace vornel::game {

void ProcedurePackageMode::OnEnter() {
    ProcedureBase::OnEnter();
    // Cleared before InitResources, since a callback that ran during that call would otherwise
    // have its result overwritten.
    IsDone = false;
    if (auto resource = ClientApp::Resource.Lock()) {
        // Held weakly so that a pending callback does not keep the procedure alive.
        std::weak_ptr<ProcedurePackageMode> self = SharedAs<ProcedurePackageMode>();
        resource->InitResources([self] {
            if (auto me = self.lock()) me->IsDone = true;
        });
    } else {
        fw::FrameworkLog::Error("The resource manager is missing; the packaged resources cannot be initialised.");
    }
    ClientApp::Version = LaunchVersion::Underscored(Application::Version());
    LaunchVersion::Show("ver." + *ClientApp::Version);
}

void ProcedurePackageMode::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (IsDone) ChangeState<ProcedurePreLoad>();
}

}  // namespace vornel::game
