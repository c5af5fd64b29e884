/*
 * Publishes the download component to Lua by describing its base, constructor, methods and
 * properties to a type builder in a single chained expression. The names given as strings are what
 * scripts use, so renaming one breaks scripts even though the C++ still compiles.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/download/DownloadComponent.h"

namespace vornel::fw {

// The casts each pick one overload, because the address of an overloaded member function is
// ambiguous by itself. Properties given a getter alone, such as FreeAgentCount and CurrentSpeed,
// have no setter bound here.
void ReflectDownloadComponent() {
    using D = DownloadComponent;
    using Text = const std::string&;
    using Check = const DownloadCheck&;
    using UserData = const Any&;
    // From Lua the overloads differ by count, and with three arguments by the third: a DownloadCheck
    // is the expected result, anything else the user data.
    TypeBuilder<D>("DownloadComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Method("AddDownload", static_cast<std::int32_t (D::*)(Text, Text)>(&D::AddDownload))
        .Method("AddDownload", static_cast<std::int32_t (D::*)(Text, Text, Check)>(&D::AddDownload))
        .Method("AddDownload", static_cast<std::int32_t (D::*)(Text, Text, UserData)>(&D::AddDownload))
        .Method("AddDownload", static_cast<std::int32_t (D::*)(Text, Text, Check, UserData)>(&D::AddDownload))
        .Method("RemoveDownload", &D::RemoveDownload)
        .Method("RemoveAllDownloads", &D::RemoveAllDownloads)
        .Method("HasDownload", &D::HasDownload)
        .Property("Paused", &D::Paused, &D::SetPaused)
        .Property("TotalAgentCount", &D::TotalAgentCount, &D::SetTotalAgentCount)
        .Property("FreeAgentCount", &D::FreeAgentCount)
        .Property("WorkingAgentCount", &D::WorkingAgentCount)
        .Property("WaitingTaskCount", &D::WaitingTaskCount)
        .Property("Retries", &D::Retries, &D::SetRetries)
        .Property("Timeout", &D::Timeout, &D::SetTimeout)
        .Property("CurrentSpeed", &D::CurrentSpeed);
}

}  // namespace vornel::fw
