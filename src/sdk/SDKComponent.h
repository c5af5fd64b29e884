#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// The funnel tracker (registry entry ClientApp.SDK): maps named start-up and update steps to the publisher's
// event codes and hands them to the SDK bridge as small JSON commands.
class SDKComponent : public fw::FrameworkComponent {
public:
    SDKComponent();
    const TypeInfo* Type() const override;

    // Reports a funnel event. Only on Android and iPhone; a name in evtDictionary sends the table's value as
    // the event id, any other name sends ext (nothing but an error log when that is empty). Names containing
    // "Percent" are sent at most once per process.
    void TrackMyEvent(const std::string& eventName, const std::string& ext);
    // Reports a funnel event with no extra code through the registry's SDK component; nothing without one.
    static void Track(const std::string& eventName);
    // Stores callback in m_InitCallback.
    void Initialized(std::function<void(bool)> callback);

    // The tracking command sent for an event: {"eventid":..,"nickname":..,"method":"Loudou"}.
    static std::string TrackingCommand(const std::string& eventId, const std::string& nickname);

    static constexpr const char* kAnchorPath = "/OrloLoginServer/login/anchor/lua";
    // The anchor address for a loginAnchor setting: a host (with an optional port) or an http(s) base address.
    static std::string AnchorUrl(const std::string& loginAnchor);

    // The login server's anchor address for the Lua scripts: from the loginAnchor setting.
    std::string _anchorUrl;
    bool IsOpenSDK = true;
    std::function<void(bool)> m_InitCallback;
    // Slots offered to the Lua scripts; the runtime never fills or calls them.
    std::function<void(bool)> m_LoginCallback;
    std::function<void(bool)> m_ShareCallback;
    std::function<void(bool)> m_LinkCallback;
    std::function<void(bool)> m_LogoutCallback;
    // Event name -> event id sent ("<code>::<text>"); fixed at creation.
    std::map<std::string, std::string> evtDictionary;
    // Names of the "Percent" events already sent; grows for the component's (the process's) lifetime.
    std::set<std::string> reported;

    // A copy of reported, for Lua.
    std::vector<std::string> Reported() const;
};

}  // namespace vornel::game
