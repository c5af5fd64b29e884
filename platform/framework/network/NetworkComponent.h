#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/FrameworkComponent.h"

namespace vornel::fw {

class NetworkChannel;
class NetworkThread;
class PacketHelper;

// The framework's network-channel manager: named TCP channels whose socket work runs on one network thread
// of the manager, so nothing waits for the network in a frame. Its Update hands every channel what its
// connection reported (packets to their handlers, events to the event pool, in the order they happened)
// and runs the heartbeats; so handlers, events and heartbeats all run on the main thread, in a later
// frame than the call that caused them. Shutting down or destroying the manager destroys every channel
// without events and ends the thread.
class NetworkComponent : public FrameworkComponent {
public:
    NetworkComponent();
    ~NetworkComponent() override;
    const TypeInfo* Type() const override;

    // A new channel served by the helper, which is initialised with it. Throws FrameworkException for a name
    // in use (naming it) or a null helper.
    std::shared_ptr<NetworkChannel> CreateNetworkChannel(const std::string& name,
                                                         const std::shared_ptr<PacketHelper>& networkChannelHelper);
    // Null when there is no channel of that name.
    std::shared_ptr<NetworkChannel> GetNetworkChannel(const std::string& name) const;
    bool HasNetworkChannel(const std::string& name) const;
    // Closes the channel without events, shuts its helper down and marks the channel destroyed (scripts then
    // read it as nil); false when there is no channel of that name.
    bool DestroyNetworkChannel(const std::string& name);
    std::vector<std::shared_ptr<NetworkChannel>> GetAllNetworkChannels() const;
    std::int32_t NetworkChannelCount() const { return static_cast<std::int32_t>(channels_.size()); }

    // The thread the channels' sockets run on; started with the first channel.
    NetworkThread& Thread();

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    void DestroyAll();

    std::map<std::string, std::shared_ptr<NetworkChannel>> channels_;
    std::unique_ptr<NetworkThread> thread_;
};

}  // namespace vornel::fw
