/*
 * Registers the download classes for reflection in one call that can be repeated without effect.
 */
#include "platform/framework/download/DownloadTypes.h"

#include "platform/framework/FrameworkTypes.h"

namespace vornel::fw {

void ReflectDownloadCheck();
void ReflectDownloadStartEventArgs();
void ReflectDownloadUpdateEventArgs();
void ReflectDownloadSuccessEventArgs();
void ReflectDownloadFailureEventArgs();
void ReflectDownloadComponent();

void RegisterDownloadTypes() {
    // A plain bool, so calls must come from one thread at a time.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Goes first because the download classes name framework classes as their bases.
    RegisterFrameworkTypes();
    ReflectDownloadCheck();
    ReflectDownloadStartEventArgs();
    ReflectDownloadUpdateEventArgs();
    ReflectDownloadSuccessEventArgs();
    ReflectDownloadFailureEventArgs();
    ReflectDownloadComponent();
}

}  // namespace vornel::fw
