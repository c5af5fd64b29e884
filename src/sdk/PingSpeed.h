#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Ping.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// The latency probe (registry entry ClientApp.Ping): pings `ip` every m_PingInterval seconds of real time
// and keeps the latest, smallest, largest and average round trip in milliseconds.
class PingSpeed : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    const std::string& ip() const { return ip_; }
    // Stores the address and starts a ping at once.
    void SetIp(const std::string& address);

    float m_LastOperationElapse = 0;
    float m_PingInterval = 5;
    // The latest result; -1 when a ping was abandoned unfinished at the next interval.
    std::int32_t Time = 0;
    std::int32_t MaxTime = -1;
    std::int32_t MinTime = -1;
    std::int32_t AverageTime = 0;
    std::int32_t allTime = 0;
    // Pings started, abandoned ones included.
    std::int32_t count = 0;
    // The ping in flight, or null.
    std::shared_ptr<Ping> ping;

protected:
    void Update() override;
    void OnDestroy() override;
    // Starts an engine ping; tests replace it.
    virtual std::shared_ptr<Ping> CreatePing(const std::string& address);

private:
    void StartPing();
    void ReleasePing();

    std::string ip_;
};

}  // namespace vornel::game
