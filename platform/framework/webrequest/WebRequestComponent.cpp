/*
 * Hands web requests to a worker and turns the worker's results into framework events. The
 * AddWebRequest overloads all end in Add, which records the request in requests_ under a new
 * serial id and queues a task with the same id. Update takes the results and looks each id up in
 * requests_; an id without an entry is dropped, so erasing the entry is what silences a request.
 * The map has no lock, because the worker thread deals in tasks and results and never touches it.
 */
#include "platform/framework/webrequest/WebRequestComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Type.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/webrequest/WebForm.h"
#include "platform/framework/webrequest/WebRequestFailureEventArgs.h"
#include "platform/framework/webrequest/WebRequestStartEventArgs.h"
#include "platform/framework/webrequest/WebRequestSuccessEventArgs.h"

namespace vornel::fw {

namespace {
constexpr double kLongestTimeoutMs = 1e12;  // beyond any transfer; keeps the conversion in range
}  // namespace

WebRequestComponent::WebRequestComponent() : worker_(kAgentCount) {}

WebRequestComponent::~WebRequestComponent() = default;

const TypeInfo* WebRequestComponent::Type() const { return TypeRegistry::Instance().Find<WebRequestComponent>(); }

std::int32_t WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const Any& userData) {
    return Add(webRequestUri, false, {}, "", userData);
}

std::int32_t WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const Bytes& postData,
                                                const Any& userData) {
    return Add(webRequestUri, true, postData, "application/octet-stream", userData);
}

std::int32_t WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const std::shared_ptr<WebForm>& form,
                                                const Any& userData) {
    return Add(webRequestUri, true, IsNull(form) ? Bytes() : form->Data(), WebForm::kContentType, userData);
}

std::int32_t WebRequestComponent::Add(const std::string& uri, bool post, Bytes body, const char* contentType,
                                      const Any& userData) {
    // Ids run from 1 to 2147483647 and then start again at 1. The test comes before the increment
    // because signed overflow is undefined; 0 is never handed out.
    lastSerialId_ = lastSerialId_ == std::numeric_limits<std::int32_t>::max() ? 1 : lastSerialId_ + 1;
    std::int32_t serialId = lastSerialId_;
    requests_[serialId] = Request{uri, userData, false};
    WebRequestWorker::Task task;
    task.serialId = serialId;
    task.uri = uri;
    task.post = post;
    task.body = std::move(body);
    task.contentType = contentType;
    // Seconds become whole milliseconds: 15.0 gives 15000, while 0.0004 gives 0, which the worker
    // raises to 1. The cap is applied to the double, since llround has no defined result for a
    // value outside its range.
    task.timeoutMs = std::llround(std::min(static_cast<double>(timeout_) * 1000.0, kLongestTimeoutMs));
    task.maxResponseBytes = maxResponseBytes_;
    worker_.Add(std::move(task));
    return serialId;
}

bool WebRequestComponent::RemoveWebRequest(std::int32_t serialId) {
    // An unknown or finished id has no entry, so the worker is not asked to cancel it.
    if (requests_.erase(serialId) == 0) return false;
    worker_.Cancel(serialId);
    return true;
}

void WebRequestComponent::RemoveAllWebRequests() {
    requests_.clear();
    worker_.CancelAll();
}

bool WebRequestComponent::HasWebRequest(std::int32_t serialId) const { return requests_.count(serialId) != 0; }

std::int32_t WebRequestComponent::WaitingTaskCount() const {
    std::int32_t n = 0;
    for (const auto& [id, r] : requests_)
        if (!r.started) ++n;
    return n;
}

std::int32_t WebRequestComponent::WorkingTaskCount() const {
    // An entry is either waiting or working, so with 10 requests of which 8 have started this is
    // 10 - 2 = 8.
    return static_cast<std::int32_t>(requests_.size()) - WaitingTaskCount();
}

void WebRequestComponent::SetTimeout(float seconds) {
    // NaN needs the isfinite test, as it would slip past the comparison with zero.
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        throw FrameworkException("Timeout must be a positive number of seconds, not " + std::to_string(seconds) + ".");
    timeout_ = seconds;
}

void WebRequestComponent::SetMaxResponseBytes(std::int64_t bytes) {
    // The worker compares sizes as unsigned numbers, where a negative limit would turn into a huge
    // one. Zero is allowed and lets only empty bodies succeed.
    if (bytes < 0) throw FrameworkException("MaxResponseBytes must not be negative, not " + std::to_string(bytes) + ".");
    maxResponseBytes_ = bytes;
}

void WebRequestComponent::Update() {
    auto results = worker_.TakeResults();
    if (results.empty()) return;
    auto events = ComponentRegistry::Get<EventComponent>();
    // The results are still worked through without an event component, so that requests_ is kept
    // up to date and finished requests leave it.
    if (!events && !warnedNoEventComponent_) {
        warnedNoEventComponent_ = true;
        FrameworkLog::Warning("Web request events are not raised: there is no event component.");
    }
    // Sender of the events; it also keeps this object alive until the loop ends.
    auto self = shared_from_this();
    for (auto& r : results) {
        // Cancel cannot reach results already taken into this batch, so each one is looked up
        // afresh.
        auto it = requests_.find(r.serialId);
        if (it == requests_.end()) continue;  // removed meanwhile
        Request& request = it->second;
        switch (r.kind) {
            case WebRequestWorker::Result::Kind::Start:
                request.started = true;
                if (events)
                    events->Fire(self, ReferencePool::Acquire<WebRequestStartEventArgs>()->Fill(r.serialId, request.uri,
                                                                                               request.userData));
                break;
            case WebRequestWorker::Result::Kind::Success:
                if (events)
                    events->Fire(self, ReferencePool::Acquire<WebRequestSuccessEventArgs>()->Fill(
                                           r.serialId, request.uri, std::move(r.body), request.userData));
                // Erased only after the event is filled, because request refers into this entry.
                requests_.erase(it);
                break;
            case WebRequestWorker::Result::Kind::Failure:
                if (events)
                    events->Fire(self, ReferencePool::Acquire<WebRequestFailureEventArgs>()->Fill(
                                           r.serialId, request.uri, r.errorMessage, request.userData));
                // A failure can arrive without a Start before it; the entry then goes straight
                // from waiting to gone.
                requests_.erase(it);
                break;
        }
    }
}

// Stop ends the thread and discards its results before the map is emptied. Shutdown and
// destruction may both come through here; the second run finds no thread and an empty map.
void WebRequestComponent::Abort() {
    worker_.Stop();
    requests_.clear();
}

void WebRequestComponent::OnShutdown(ShutdownType) { Abort(); }

void WebRequestComponent::OnDestroy() {
    Abort();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
