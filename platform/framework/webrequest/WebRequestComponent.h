#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Any.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/webrequest/WebRequestWorker.h"

namespace vornel::fw {

class WebForm;

// The framework's web-request manager. Each AddWebRequest returns a new serial id at once; the
// transfer runs on the component's worker thread. The component's Update hands the results back
// on the main thread as queued events of the framework's event pool, in the order they happened:
// WebRequestStartEventArgs when the transfer begins, then WebRequestSuccessEventArgs (2xx, with
// the body) or WebRequestFailureEventArgs. The user data stays on the main thread and travels in
// every record of its request. Without an event component nothing is raised (a warning is logged
// once). A removed request raises nothing after it is removed; shutting down or destroying the
// component aborts every transfer without events.
class WebRequestComponent : public FrameworkComponent {
public:
    static constexpr float kDefaultTimeout = 15.0f;
    static constexpr std::int64_t kDefaultMaxResponseBytes = 64 * 1024 * 1024;
    static constexpr std::int32_t kAgentCount = 8;

    WebRequestComponent();
    ~WebRequestComponent() override;
    const TypeInfo* Type() const override;

    // GET.
    std::int32_t AddWebRequest(const std::string& webRequestUri, const Any& userData);
    // POST of raw bytes ("application/octet-stream").
    std::int32_t AddWebRequest(const std::string& webRequestUri, const Bytes& postData, const Any& userData);
    // POST of the form's encoded fields ("application/x-www-form-urlencoded"); a null form posts
    // an empty body.
    std::int32_t AddWebRequest(const std::string& webRequestUri, const std::shared_ptr<WebForm>& form,
                               const Any& userData);

    // False when the request is unknown or has already finished.
    bool RemoveWebRequest(std::int32_t serialId);
    void RemoveAllWebRequests();
    bool HasWebRequest(std::int32_t serialId) const;

    // Transfers that run at the same time; further requests wait.
    std::int32_t TotalAgentCount() const { return worker_.AgentCount(); }
    // Requests whose start the component has not handed over yet, and those it has.
    std::int32_t WaitingTaskCount() const;
    std::int32_t WorkingTaskCount() const;

    // Seconds each request may take, connect included; applies to requests added afterwards.
    // Throws FrameworkException for a value that is not a positive finite number.
    float Timeout() const { return timeout_; }
    void SetTimeout(float seconds);
    // The largest response body handed over; a larger one is a failure. Throws FrameworkException
    // for a negative value.
    std::int64_t MaxResponseBytes() const { return maxResponseBytes_; }
    void SetMaxResponseBytes(std::int64_t bytes);

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    struct Request {
        std::string uri;
        Any userData;
        bool started = false;
    };

    std::int32_t Add(const std::string& uri, bool post, Bytes body, const char* contentType, const Any& userData);
    void Abort();

    WebRequestWorker worker_;
    std::unordered_map<std::int32_t, Request> requests_;
    std::int32_t lastSerialId_ = 0;
    float timeout_ = kDefaultTimeout;
    std::int64_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    bool warnedNoEventComponent_ = false;
};

}  // namespace vornel::fw
