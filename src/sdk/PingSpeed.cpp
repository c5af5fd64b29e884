/*
 * Keeps one ping in flight at a time: each frame first takes in a finished result, then starts a
 * new ping when the interval is over. Starting a ping releases the one before it.
 */
#include "src/sdk/PingSpeed.h"

#include "platform/engine/Time.h"

namespace vornel::game {

void PingSpeed::SetIp(const std::string& address) {
    ip_ = address;
    StartPing();
}

void PingSpeed::Update() {
    m_LastOperationElapse += ::vornel::Time::UnscaledDeltaTime();
    if (ping && ping->isDone()) {
        Time = ping->time();
        allTime += Time;
        if (MinTime < 0) MinTime = Time;
        if (MaxTime < 0 || MaxTime < Time) MaxTime = Time;
        if (Time < MinTime) MinTime = Time;
        // Results of 40 and then 60 from the first two pings give allTime 100, count 2 and an
        // average of 50, in whole milliseconds.
        AverageTime = count == 0 ? 0 : allTime / count;
        ReleasePing();
    }
    // A ping that finished in this frame is already released above, so only an unfinished one sets
    // Time to -1.
    if (m_LastOperationElapse >= m_PingInterval) {
        if (ping && !ping->isDone()) Time = -1;
        StartPing();
        m_LastOperationElapse = 0;
    }
}

void PingSpeed::OnDestroy() {
    ReleasePing();
    FrameworkComponent::OnDestroy();
}

std::shared_ptr<Ping> PingSpeed::CreatePing(const std::string& address) { return std::make_shared<Ping>(address); }

void PingSpeed::StartPing() {
    if (ip_.empty()) return;
    ReleasePing();
    ping = CreatePing(ip_);
    ++count;
}

void PingSpeed::ReleasePing() {
    if (ping) ping->DestroyPing();
    ping.reset();
}

}  // namespace vornel::game
