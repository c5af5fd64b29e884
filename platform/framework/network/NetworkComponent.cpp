/*
 * Owns the named channels and the network thread they share, and drives the channels once per
 * frame. Creation puts a channel in the map and lets its helper initialise; Update then visits a
 * snapshot of the map. Teardown shuts the channels down first and stops the thread after them,
 * since their connections use that thread's context.
 */
#include "platform/framework/network/NetworkComponent.h"

#include <exception>

#include "platform/core/Type.h"
#include "platform/engine/Time.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkThread.h"
#include "platform/framework/network/PacketHelper.h"

namespace vornel::fw {

NetworkComponent::NetworkComponent() : thread_(std::make_unique<NetworkThread>()) {}

NetworkComponent::~NetworkComponent() {
    // Channels still held elsewhere must not keep connections of a context that goes away.
    for (auto& [name, channel] : channels_) channel->Shutdown();
    channels_.clear();
    thread_->Stop();
}

std::shared_ptr<NetworkChannel> NetworkComponent::CreateNetworkChannel(
    const std::string& name, const std::shared_ptr<PacketHelper>& networkChannelHelper) {
    if (IsNull(networkChannelHelper)) throw FrameworkException("Network channel helper is invalid.");
    if (HasNetworkChannel(name)) throw FrameworkException("Already exist network channel '" + name + "'.");
    auto channel = std::make_shared<NetworkChannel>(name, networkChannelHelper,
                                                    std::static_pointer_cast<NetworkComponent>(shared_from_this()));
    // Added before Initialize, so the helper can already find the channel by name; if it throws,
    // the entry is removed and the name is free again.
    channels_.emplace(name, channel);
    try {
        networkChannelHelper->Initialize(channel);
    } catch (...) {
        channels_.erase(name);
        throw;
    }
    return channel;
}

std::shared_ptr<NetworkChannel> NetworkComponent::GetNetworkChannel(const std::string& name) const {
    auto it = channels_.find(name);
    return it == channels_.end() ? nullptr : it->second;
}

bool NetworkComponent::HasNetworkChannel(const std::string& name) const { return channels_.count(name) != 0; }

bool NetworkComponent::DestroyNetworkChannel(const std::string& name) {
    auto it = channels_.find(name);
    if (it == channels_.end()) return false;
    // The local pointer keeps the channel alive after the erase. Erasing first means the helper's
    // shutdown no longer finds the channel by name.
    auto channel = it->second;
    channels_.erase(it);
    channel->Shutdown();
    return true;
}

std::vector<std::shared_ptr<NetworkChannel>> NetworkComponent::GetAllNetworkChannels() const {
    std::vector<std::shared_ptr<NetworkChannel>> all;
    all.reserve(channels_.size());
    for (const auto& [name, channel] : channels_) all.push_back(channel);
    return all;
}

// Channels call this from Connect, so the start is requested when one connects, not when it is
// created, and again on each later connect.
NetworkThread& NetworkComponent::Thread() {
    thread_->Start();
    return *thread_;
}

void NetworkComponent::Update() {
    if (channels_.empty()) return;
    const float realElapse = Time::UnscaledDeltaTime();
    // A handler may create or destroy channels; each channel is updated even when another one's handler
    // throws, and the first exception passes on afterwards.
    std::exception_ptr first;
    // The copy keeps iteration valid while handlers change the map. A channel destroyed earlier in
    // the loop is skipped, and one created in it waits for the next frame.
    for (const auto& channel : GetAllNetworkChannels()) {
        if (channel->IsDestroyed()) continue;
        try {
            channel->Update(realElapse);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// The map is emptied before any shutdown runs, so a helper that calls back into the manager cannot
// disturb the loop.
void NetworkComponent::DestroyAll() {
    auto all = GetAllNetworkChannels();
    channels_.clear();
    for (const auto& channel : all) channel->Shutdown();
    thread_->Stop();
}

void NetworkComponent::OnShutdown(ShutdownType) { DestroyAll(); }

// After OnShutdown the map is already empty, so this second pass only asks the thread to stop
// again.
void NetworkComponent::OnDestroy() {
    DestroyAll();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
