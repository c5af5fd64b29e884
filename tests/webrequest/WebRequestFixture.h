#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/EventComponent.h"
#include "platform/framework/webrequest/WebRequestComponent.h"
#include "platform/framework/webrequest/WebRequestFailureEventArgs.h"
#include "platform/framework/webrequest/WebRequestStartEventArgs.h"
#include "platform/framework/webrequest/WebRequestSuccessEventArgs.h"
#include "platform/framework/webrequest/WebRequestTypes.h"
#include "tests/framework/EngineFixture.h"
#include "tests/webrequest/LoopbackServer.h"

namespace vornel::fw::test {

// What a handler saw of one delivered record (records are cleared after delivery).
struct Seen {
    enum class Kind { Start, Success, Failure };
    Kind kind;
    std::int32_t serialId = 0;
    std::string uri;
    std::string body;   // Success
    std::string error;  // Failure
    Any userData;
    std::thread::id thread;
};

// An engine whose framework object carries an event component and a web-request component, with
// every delivered web-request event recorded, and a loopback server.
class WebRequestFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterWebRequestTypes();
        events = root->AddComponent<EventComponent>();
        web = root->AddComponent<WebRequestComponent>();
        events->Subscribe(WebRequestStartEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto r = std::static_pointer_cast<WebRequestStartEventArgs>(e);
            seen.push_back({Seen::Kind::Start, r->SerialId, r->WebRequestUri, {}, {}, r->UserData,
                            std::this_thread::get_id()});
        });
        events->Subscribe(WebRequestSuccessEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto r = std::static_pointer_cast<WebRequestSuccessEventArgs>(e);
            const Bytes& b = r->GetWebResponseBytes();
            seen.push_back({Seen::Kind::Success, r->SerialId, r->WebRequestUri, std::string(b.begin(), b.end()), {},
                            r->UserData, std::this_thread::get_id()});
        });
        events->Subscribe(WebRequestFailureEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto r = std::static_pointer_cast<WebRequestFailureEventArgs>(e);
            seen.push_back({Seen::Kind::Failure, r->SerialId, r->WebRequestUri, {}, r->ErrorMessage, r->UserData,
                            std::this_thread::get_id()});
        });
    }

    // Steps frames until the condition holds; false when it still fails after 5 s.
    bool StepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine->Step(0.01f);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The records delivered for one request, in delivery order.
    std::vector<Seen> Of(std::int32_t serialId) const {
        std::vector<Seen> out;
        for (const auto& s : seen)
            if (s.serialId == serialId) out.push_back(s);
        return out;
    }
    // Whether the request's success or failure has been delivered.
    bool Finished(std::int32_t serialId) const {
        for (const auto& s : seen)
            if (s.serialId == serialId && s.kind != Seen::Kind::Start) return true;
        return false;
    }
    int CountOf(Seen::Kind kind) const {
        int n = 0;
        for (const auto& s : seen)
            if (s.kind == kind) ++n;
        return n;
    }

    LoopbackServer server;
    std::shared_ptr<EventComponent> events;
    std::shared_ptr<WebRequestComponent> web;
    std::vector<Seen> seen;
    int frames = 0;
};

}  // namespace vornel::fw::test
