/*
 * Runs HTTP transfers on one thread over a curl multi handle. Add puts tasks into incoming_; Run
 * moves them to its own pending list, starts as many as the agent count allows, lets curl make
 * progress and posts outcomes to results_ for TakeResults. The mutex guards the three shared
 * queues and the two flags, while pending and active belong to the thread and need no lock. The
 * multi handle is made before the thread starts and freed after it is joined.
 */
#include "platform/framework/webrequest/WebRequestWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

namespace vornel::fw {

namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr int kIdlePollMs = 1000;  // curl shortens the wait when a transfer needs it sooner

void EnsureCurl() {
    // curl's global set-up counts for the whole process, so all workers share one call; a second
    // caller waits until the first is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Why the URI cannot be requested; empty when it can.
std::string CheckUri(const std::string& uri) {
    if (uri.empty()) return "Web request URI is empty.";
    CURLU* url = curl_url();
    if (!url) return "Web request URI '" + uri + "' cannot be parsed: out of memory.";
    std::string problem;
    // With no flags curl does not supply a scheme, so a URI without one, such as "host/path", ends
    // here as invalid.
    if (CURLUcode rc = curl_url_set(url, CURLUPART_URL, uri.c_str(), 0); rc != CURLUE_OK) {
        problem = "Web request URI '" + uri + "' is invalid: " + curl_url_strerror(rc) + ".";
    } else {
        char* part = nullptr;
        std::string scheme;
        if (curl_url_get(url, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
        curl_free(part);
        // Lets "HTTPS" pass as "https". The lambda takes an unsigned char because tolower is
        // undefined for negative values other than EOF.
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (scheme != "http" && scheme != "https")
            problem = "Web request URI '" + uri + "' has the scheme '" + scheme + "'; only http and https are allowed.";
    }
    curl_url_cleanup(url);
    return problem;
}

// One running request. curl keeps raw pointers to this object, its error buffer and its body, so
// it must stay at one address until its handle is cleaned up. It has no destructor for the curl
// handles; release has to run before it is dropped.
struct Transfer {
    WebRequestWorker::Task task;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Bytes received;
    bool sized = false;  // the announced length was checked
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }

// curl's write callback, run on the worker thread. Returning n accepts the chunk; returning 0 for
// a chunk with data makes curl end the transfer with a write error, and tooLarge then tells finish
// the real reason.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (!IsSuccessStatus(status)) return n;  // a failed answer's body is never handed over
    auto limit = static_cast<std::uint64_t>(t->task.maxResponseBytes);
    // Checked once, at the first chunk of a 2xx answer, so an oversized body is refused before
    // memory is reserved for it. Without an announced length the value is -1 and the running total
    // below decides alone.
    if (!t->sized) {
        t->sized = true;
        curl_off_t announced = -1;
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0) {
            if (static_cast<std::uint64_t>(announced) > limit) {
                t->tooLarge = true;
                return 0;
            }
            t->received.reserve(static_cast<std::size_t>(announced));
        }
    }
    // With a limit of 100 and 60 bytes received, a chunk of 40 still fits, while one of 41 makes
    // 101 and ends the transfer.
    if (t->received.size() + n > limit) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    t->received.insert(t->received.end(), bytes, bytes + n);
    return n;
}

// curl does not take a timeout of 0 as "at once" but as its default, hence the minimum of 1. The
// upper bound matters where long has 32 bits: 1e12 becomes 2147483647.
long ClampMs(std::int64_t ms) {
    return static_cast<long>(std::clamp<std::int64_t>(ms, 1, std::numeric_limits<long>::max()));
}

}  // namespace

// At least one agent, as with none the loop in Run would never start a task.
WebRequestWorker::WebRequestWorker(int agentCount) : agentCount_(std::max(1, agentCount)) {}

WebRequestWorker::~WebRequestWorker() { Stop(); }

void WebRequestWorker::Add(Task task) {
    // Copied before the move below, for the failure result further down.
    std::int32_t serialId = task.serialId;
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(task));
    }
    if (thread_.joinable()) {
        curl_multi_wakeup(multi_);
        return;
    }
    EnsureCurl();
    multi_ = curl_multi_init();
    if (!multi_) {
        std::lock_guard lock(mutex_);
        incoming_.clear();
        // Pushed directly, as Post would lock the mutex a second time. No thread is running, so
        // the failure reaches the owner through TakeResults and the next Add tries again.
        results_.push_back(Result{Result::Kind::Failure, serialId, {}, "Web requests cannot start: curl_multi_init failed."});
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

void WebRequestWorker::Cancel(std::int32_t serialId) {
    {
        std::lock_guard lock(mutex_);
        auto waiting =
            std::find_if(incoming_.begin(), incoming_.end(), [&](const Task& t) { return t.serialId == serialId; });
        // Still in incoming_, the task is unknown to the thread and removing it is enough.
        if (waiting != incoming_.end()) {
            incoming_.erase(waiting);
            return;
        }
        // The thread has already taken the task. Noting the id and dropping its unread results
        // under one lock leaves no gap in which Post could add another.
        cancelled_.push_back(serialId);
        std::erase_if(results_, [&](const Result& r) { return r.serialId == serialId; });
    }
    if (thread_.joinable()) curl_multi_wakeup(multi_);
}

void WebRequestWorker::CancelAll() {
    {
        std::lock_guard lock(mutex_);
        incoming_.clear();
        cancelled_.clear();
        results_.clear();
        cancelAll_ = true;
    }
    if (thread_.joinable()) curl_multi_wakeup(multi_);
}

std::deque<WebRequestWorker::Result> WebRequestWorker::TakeResults() {
    std::deque<Result> taken;
    std::lock_guard lock(mutex_);
    // Swapping holds the lock only briefly, so the thread can go on posting while the owner works
    // through the batch.
    taken.swap(results_);
    return taken;
}

void WebRequestWorker::Stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // Joined without holding the mutex, since the thread must lock it to see stop_. The multi
        // handle may be freed only after this, when Run has removed its transfers.
        thread_.join();
    }
    if (multi_) {
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }
    std::lock_guard lock(mutex_);
    stop_ = false;
    cancelAll_ = false;
    incoming_.clear();
    cancelled_.clear();
    results_.clear();
}

void WebRequestWorker::Post(Result result) {
    std::lock_guard lock(mutex_);
    // A cancellation the thread has not picked up yet already rules the task out.
    if (cancelAll_ || std::find(cancelled_.begin(), cancelled_.end(), result.serialId) != cancelled_.end()) return;
    results_.push_back(std::move(result));
}

void WebRequestWorker::Run() {
    CURLM* multi = multi_;
    std::deque<Task> pending;
    std::unordered_map<std::int32_t, std::unique_ptr<Transfer>> active;

    // The easy handle leaves the multi handle before it is cleaned up, and the header list goes
    // last because curl uses it without copying.
    auto release = [&](Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
    };
    auto fail = [&](std::int32_t serialId, std::string message) {
        Post(Result{Result::Kind::Failure, serialId, {}, std::move(message)});
    };

    // Turns a task into an active transfer, or posts a single Failure and leaves active as it was.
    auto begin = [&](Task task) {
        if (std::string problem = CheckUri(task.uri); !problem.empty()) {
            fail(task.serialId, std::move(problem));
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->task = std::move(task);
        t->easy = curl_easy_init();
        if (!t->easy) {
            fail(t->task.serialId, "Web request cannot start: curl_easy_init failed.");
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->task.uri.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        // CheckUri sees only the first address; this holds redirect targets to the same schemes.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Keeps curl from using signals for its timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ClampMs(t->task.timeoutMs));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ClampMs(t->task.timeoutMs));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Receive);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        // Lets the main loop find the Transfer again from a finished easy handle.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (t->task.post) {
            static const char kEmpty[] = "";
            // The data pointer of an empty body may be null, and curl would then ask its read
            // callback for the body. The pointer is not copied, so task.body must stay unchanged
            // until release.
            const char* body = t->task.body.empty() ? kEmpty : reinterpret_cast<const char*>(t->task.body.data());
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, body);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->task.body.size()));
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + t->task.contentType).c_str());
            // A header name without a value removes curl's own "Expect: 100-continue", and with it
            // the wait for the server's go-ahead on larger posts.
            t->headers = curl_slist_append(t->headers, "Expect:");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        }
        if (CURLMcode rc = curl_multi_add_handle(multi, e); rc != CURLM_OK) {
            // The handle never joined the multi handle, so it is freed here instead of through
            // release.
            curl_easy_cleanup(e);
            curl_slist_free_all(t->headers);
            fail(t->task.serialId, std::string("Web request cannot start: ") + curl_multi_strerror(rc) + ".");
            return;
        }
        std::int32_t serialId = t->task.serialId;
        active.emplace(serialId, std::move(t));
        // Posted before the loop next calls curl_multi_perform, so Start stands ahead of this
        // transfer's outcome.
        Post(Result{Result::Kind::Start, serialId, {}, {}});
    };

    auto finish = [&](Transfer& t, CURLcode code) {
        Result r{Result::Kind::Failure, t.task.serialId, {}, {}};
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // Tested first because a refused chunk also sets code to a write error. A status such as
        // 404 is no error to curl and arrives with CURLE_OK, so it has its own test.
        if (t.tooLarge) {
            r.errorMessage = "Web response is larger than MaxResponseBytes (" + std::to_string(t.task.maxResponseBytes) +
                             " bytes).";
        } else if (code != CURLE_OK) {
            r.errorMessage = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
        } else if (!IsSuccessStatus(status)) {
            r.errorMessage = "HTTP status " + std::to_string(status);
        } else {
            r.kind = Result::Kind::Success;
            r.body = std::move(t.received);
        }
        // The slot is freed before the result is posted; what the result needs has been copied or
        // moved into r by now.
        release(t);
        active.erase(r.serialId);  // t is gone from here on
        Post(std::move(r));
    };

    for (;;) {
        bool cancelAll = false;
        std::vector<std::int32_t> cancelled;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            cancelAll = std::exchange(cancelAll_, false);
            cancelled.swap(cancelled_);
            // Cancellations are applied before incoming_ is taken over, so a task added after
            // CancelAll survives it.
            if (cancelAll) pending.clear();
            for (std::int32_t id : cancelled)
                std::erase_if(pending, [&](const Task& t) { return t.serialId == id; });
            for (auto& task : incoming_) pending.push_back(std::move(task));
            incoming_.clear();
        }
        if (cancelAll) {
            for (auto& [id, t] : active) release(*t);
            active.clear();
        }
        for (std::int32_t id : cancelled) {
            if (auto it = active.find(id); it != active.end()) {
                release(*it->second);
                active.erase(it);
            }
        }

        // With 8 agents, 6 active and 5 pending, two start and three wait. A task that fails in
        // begin takes no slot, so the loop goes on to the next.
        while (static_cast<int>(active.size()) < agentCount_ && !pending.empty()) {
            Task next = std::move(pending.front());
            pending.pop_front();
            begin(std::move(next));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
            CURLcode code = m->data.result;  // m is invalid once its handle is removed
            if (t) finish(*t, code);
        }

        // finish may have freed a slot; waiting tasks then start in the next round without a
        // sleep.
        if (!pending.empty() && static_cast<int>(active.size()) < agentCount_) continue;
        // Returns on network activity, a wakeup or the time limit. A wakeup sent just before this
        // call still ends it, so new work is not left waiting.
        curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }

    // Reached after stop_: the remaining transfers are dropped without a result, and Stop can then
    // free the multi handle.
    for (auto& [id, t] : active) release(*t);
}

}  // namespace vornel::fw
