/*
 * Exercises the web-request component against the loopback server: delivery, posts, failures,
 * limits, removal, concurrency and shutdown. Tests add requests, step the engine until a condition
 * holds and then compare the records the fixture's handlers collected. Since events arrive only
 * while frames are stepped, checks made right after adding a request see it before any event.
 * Tests that expect silence step some extra frames first, so that a late event would have a chance
 * to show up.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/webrequest/WebForm.h"
#include "tests/framework/LogCapture.h"
#include "tests/webrequest/WebRequestFixture.h"

namespace vornel::fw {
namespace {

using test::Seen;

// A loopback port with a bound socket that does not listen: connecting to it is refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so bind picks a free one. getsockname then writes it back into addr in
        // network byte order, which is why ntohs follows.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        auto* sa = reinterpret_cast<sockaddr*>(&addr);
        EXPECT_EQ(::bind(fd_, sa, len), 0);
        EXPECT_EQ(::getsockname(fd_, sa, &len), 0);
        port_ = ntohs(addr.sin_port);
    }
    // Closing releases the port, so the object must outlive the requests aimed at it.
    ~RefusingPort() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class WebRequestComponentTest : public test::WebRequestFixture {};

TEST_F(WebRequestComponentTest, GetHandsOverTheBodyAndTheUserDataOnTheMainThread) {
    auto marker = std::make_shared<WebForm>();  // any object can travel as user data
    struct Case {
        std::string path;
        Any userData;
    };
    // Both paths end in the same body, because the redirect is followed to /text. The records must
    // still carry the URI that was asked for.
    const std::vector<Case> cases = {{"/text", Any(marker)}, {"/redirect", Any("token")}};
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) {
        ids.push_back(web->AddWebRequest(server.Url(c.path), c.userData));
        EXPECT_TRUE(web->HasWebRequest(ids.back()));
    }
    EXPECT_GT(ids[0], 0);
    EXPECT_GT(ids[1], ids[0]);
    ASSERT_TRUE(StepUntil([&] { return Finished(ids[0]) && Finished(ids[1]); }));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        auto got = Of(ids[i]);
        // One start and one success for each request; following the redirect adds no second start.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].kind, Seen::Kind::Start);
        EXPECT_EQ(got[1].kind, Seen::Kind::Success);
        for (const auto& s : got) {
            EXPECT_EQ(s.uri, server.Url(cases[i].path));
            EXPECT_EQ(s.userData, cases[i].userData);
            // The handlers must run on the thread that steps the engine, not on one that performs
            // transfers.
            EXPECT_EQ(s.thread, std::this_thread::get_id());
        }
        EXPECT_EQ(got[1].body, std::string("hello\0world", 11));
        EXPECT_FALSE(web->HasWebRequest(ids[i]));
    }
    // Delivered records went back to the pool without their payload.
    EXPECT_EQ(ReferencePool::UsingCount<WebRequestSuccessEventArgs>(), 0);
    // Acquiring may hand back a record that was just delivered, so a body or user data left in it
    // would show here.
    auto pooled = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
    EXPECT_TRUE(pooled->GetWebResponseBytes().empty());
    EXPECT_TRUE(pooled->UserData.IsNone());
}

TEST_F(WebRequestComponentTest, PostsFormFieldsInOrderAndRawBytesAsTheyAre) {
    auto form = std::make_shared<WebForm>();
    form->AddField("amp", "a&b");
    form->AddField("eq", "x=y");
    form->AddField("space", "two words");
    form->AddField("utf8", "h\xC3\xA9llo \xE2\x9C\x93");
    std::int32_t formId = web->AddWebRequest(server.Url("/post"), form, Any());
    // A zero byte, a byte that is not valid UTF-8 and two characters that form encoding would
    // change: the raw body has to arrive without any conversion.
    const Bytes raw = {'r', 0, 0xFF, '&', '='};
    std::int32_t rawId = web->AddWebRequest(server.Url("/post"), raw, Any());
    ASSERT_TRUE(StepUntil([&] { return Finished(formId) && Finished(rawId); }));
    EXPECT_EQ(Of(formId).back().body, "ok");

    auto posts = server.Posts();
    ASSERT_EQ(posts.size(), 2u);
    std::map<std::string, test::LoopbackServer::Posted> byType;
    // Keyed by content type, as the two transfers may reach the server in either order.
    for (auto& p : posts) byType[p.contentType] = p;
    // Checked before the lookups below, since operator[] would quietly create an empty entry for a
    // missing type.
    ASSERT_EQ(byType.count("application/x-www-form-urlencoded"), 1u);
    ASSERT_EQ(byType.count("application/octet-stream"), 1u);

    const auto& f = byType["application/x-www-form-urlencoded"];
    EXPECT_EQ(f.body, "amp=a%26b&eq=x%3Dy&space=two+words&utf8=h%C3%A9llo+%E2%9C%93");
    // The pairs as the server decoded them must equal the original texts, which checks the
    // encoding independently of the literal body above.
    std::map<std::string, std::string> decoded(f.params.begin(), f.params.end());
    EXPECT_EQ(decoded, (std::map<std::string, std::string>{
                           {"amp", "a&b"}, {"eq", "x=y"}, {"space", "two words"}, {"utf8", "h\xC3\xA9llo \xE2\x9C\x93"}}));

    EXPECT_EQ(byType["application/octet-stream"].body, std::string(raw.begin(), raw.end()));
}

TEST_F(WebRequestComponentTest, FailuresNameTheirCause) {
    // Lives until the end of the test, so its port goes on refusing while the request runs.
    RefusingPort refusing;
    struct Case {
        std::string name;
        std::string uri;
        std::string message;  // a part of the error message
        bool started;         // whether a transfer began
    };
    const std::vector<Case> cases = {
        {"server error", server.Url("/status/500"), "HTTP status 500", true},
        {"not found", server.Url("/status/404"), "HTTP status 404", true},
        {"connection refused", "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", "Couldn't connect", true},
        {"empty uri", "", "URI is empty", false},
        {"blank inside", "http://127.0.0.1:1/a b", "is invalid", false},
        {"no scheme", "just some text", "is invalid", false},
        {"other scheme", "ftp://127.0.0.1/file", "only http and https", false},
    };
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) ids.push_back(web->AddWebRequest(c.uri, Any(c.name)));
    // URIs refused without a transfer also report their failure as an event, so one wait covers
    // all cases.
    ASSERT_TRUE(StepUntil([&] {
        for (auto id : ids)
            if (!Finished(id)) return false;
        return true;
    }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto got = Of(ids[i]);
        // A case that began a transfer has a start and a failure, the others just the failure. For
        // the ftp URI, got[0] is that failure, so the comparison below gives false on both sides.
        ASSERT_EQ(got.size(), cases[i].started ? 2u : 1u);
        EXPECT_EQ(got[0].kind == Seen::Kind::Start, cases[i].started);
        const Seen& failure = got.back();
        EXPECT_EQ(failure.kind, Seen::Kind::Failure);
        EXPECT_NE(failure.error.find(cases[i].message), std::string::npos) << failure.error;
        EXPECT_EQ(failure.uri, cases[i].uri);
        EXPECT_EQ(failure.userData, Any(cases[i].name));
    }
}

TEST_F(WebRequestComponentTest, TimeoutFailsWhileTheServerStillHoldsTheRequest) {
    // Far below the 3 s for which /hold waits on its own, so the time limit of the component has
    // to end the request.
    web->SetTimeout(0.2f);
    std::int32_t id = web->AddWebRequest(server.Url("/hold"), Any());
    ASSERT_TRUE(StepUntil([&] { return Finished(id); }));
    auto got = Of(id);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].kind, Seen::Kind::Failure);
    EXPECT_NE(got[1].error.find("timed out"), std::string::npos) << got[1].error;
    // The gate is still shut, so the failure cannot have come from an answer.
    EXPECT_EQ(server.HeldAnswered(), 0);
    // Each round of StepUntil sleeps about 1 ms, so 0.2 s leaves room for many frames. A Step that
    // blocked on the transfer would leave only a few.
    EXPECT_GT(frames, 5);  // the frame loop never waited for the transfer
}

TEST_F(WebRequestComponentTest, ResponsesAboveMaxResponseBytesFail) {
    web->SetMaxResponseBytes(1024);
    struct Case {
        std::string path;
        bool succeeds;
    };
    // The limit is inclusive: 1024 bytes pass and 1025 fail. /bytes announces its length, while
    // for /chunked the excess shows only as data arrives, so both ways of exceeding the limit are
    // covered.
    const std::vector<Case> cases = {
        {"/bytes/1024", true}, {"/bytes/1025", false}, {"/chunked/1024", true}, {"/chunked/4096", false}};
    std::vector<std::int32_t> ids;
    for (const auto& c : cases) ids.push_back(web->AddWebRequest(server.Url(c.path), Any()));
    ASSERT_TRUE(StepUntil([&] {
        for (auto id : ids)
            if (!Finished(id)) return false;
        return true;
    }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        // Finished has confirmed a final record for each id, so back() has an element to return.
        const Seen last = Of(ids[i]).back();
        if (cases[i].succeeds) {
            EXPECT_EQ(last.kind, Seen::Kind::Success);
            EXPECT_EQ(last.body.size(), 1024u);
        } else {
            EXPECT_EQ(last.kind, Seen::Kind::Failure);
            EXPECT_NE(last.error.find("MaxResponseBytes (1024 bytes)"), std::string::npos) << last.error;
        }
    }
}

TEST_F(WebRequestComponentTest, RemovedRequestsRaiseNoFurtherEvents) {
    std::int32_t working = web->AddWebRequest(server.Url("/hold"), Any());
    // Waits for the start event and for the arrival at the server, so the request is truly in
    // flight when it is removed.
    ASSERT_TRUE(StepUntil([&] { return !Of(working).empty() && server.HeldArrived() == 1; }));
    std::int32_t waiting = web->AddWebRequest(server.Url("/text"), Any());
    // No frame was stepped since the request was added, so not even its start has been raised.
    EXPECT_TRUE(web->RemoveWebRequest(waiting));  // before its transfer was seen to begin
    EXPECT_TRUE(web->RemoveWebRequest(working));
    EXPECT_FALSE(web->RemoveWebRequest(working));
    EXPECT_FALSE(web->HasWebRequest(working));
    // An id that was never handed out gives false, just like one already removed.
    EXPECT_FALSE(web->RemoveWebRequest(12345));

    // Lets the server answer the removed request, whose late response must raise nothing.
    server.OpenGate();
    std::int32_t after = web->AddWebRequest(server.Url("/text"), Any());
    ASSERT_TRUE(StepUntil([&] { return Finished(after); }));
    EXPECT_FALSE(web->RemoveWebRequest(after));  // finished requests are gone
    for (int i = 0; i < 5; ++i) engine->Step(0.01f);
    EXPECT_EQ(Of(working).size(), 1u);  // only the start raised before the removal
    EXPECT_TRUE(Of(waiting).empty());
}

TEST_F(WebRequestComponentTest, RunsAtMostTotalAgentCountTransfersAndRemovesAllAtOnce) {
    const int agents = web->TotalAgentCount();
    ASSERT_EQ(agents, WebRequestComponent::kAgentCount);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < agents + 2; ++i) ids.push_back(web->AddWebRequest(server.Url("/hold"), Any(i)));
    // Requests are handed to agents while frames are stepped, so all of them still wait here.
    EXPECT_EQ(web->WaitingTaskCount(), agents + 2);
    EXPECT_EQ(web->WorkingTaskCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return CountOf(Seen::Kind::Start) == agents; }));
    // The gate is shut, so no agent becomes free. A start beyond the limit would turn up in these
    // frames.
    for (int i = 0; i < 10; ++i) engine->Step(0.01f);
    EXPECT_EQ(CountOf(Seen::Kind::Start), agents);
    EXPECT_EQ(web->WorkingTaskCount(), agents);
    // Of the agents + 2 requests, agents are working, which leaves 2.
    EXPECT_EQ(web->WaitingTaskCount(), 2);

    web->RemoveAllWebRequests();
    EXPECT_EQ(web->WorkingTaskCount() + web->WaitingTaskCount(), 0);
    for (auto id : ids) EXPECT_FALSE(web->HasWebRequest(id));
    server.OpenGate();
    // Its completion shows that removing everything left the component able to run new transfers.
    std::int32_t after = web->AddWebRequest(server.Url("/text"), Any());
    ASSERT_TRUE(StepUntil([&] { return Finished(after); }));
    for (auto id : ids) EXPECT_FALSE(Finished(id));
    // The first batch of agents starts plus the one for the new request: the two that were waiting
    // never began.
    EXPECT_EQ(CountOf(Seen::Kind::Start), agents + 1);
}

TEST_F(WebRequestComponentTest, ManyConcurrentRequestsEachCompleteExactlyOnce) {
    constexpr int kCount = 40;
    std::vector<std::int32_t> ids;
    for (int i = 0; i < kCount; ++i) ids.push_back(web->AddWebRequest(server.Url("/echo/" + std::to_string(i)), Any(i)));
    // Failures count too, so a failed request ends the wait at once instead of running into the 5
    // s limit. The condition is "at least", and the exact counts are checked after the extra
    // frames, which would reveal a duplicate.
    ASSERT_TRUE(StepUntil([&] { return CountOf(Seen::Kind::Success) + CountOf(Seen::Kind::Failure) >= kCount; }));
    for (int i = 0; i < 5; ++i) engine->Step(0.01f);
    EXPECT_EQ(CountOf(Seen::Kind::Success), kCount);
    EXPECT_EQ(CountOf(Seen::Kind::Failure), 0);
    for (int i = 0; i < kCount; ++i) {
        auto got = Of(ids[static_cast<std::size_t>(i)]);
        ASSERT_EQ(got.size(), 2u) << i;
        EXPECT_EQ(got[0].kind, Seen::Kind::Start);
        // Each request asks for its own number, so request 7 must receive "7". A response handed
        // to the wrong request would not match.
        EXPECT_EQ(got[1].body, std::to_string(i));
        EXPECT_EQ(got[1].userData.AsInt(), i);
    }
    for (const auto& s : seen) EXPECT_EQ(s.thread, std::this_thread::get_id());
    EXPECT_EQ(web->WaitingTaskCount() + web->WorkingTaskCount(), 0);
}

TEST_F(WebRequestComponentTest, WithoutAnEventComponentRequestsFinishSilentlyAndOneWarningIsLogged) {
    test::LogCapture log;
    // The fixture's handlers are subscribed to this component, so no record can reach seen from
    // here on.
    SceneObject::DestroyImmediate(events);
    ASSERT_EQ(ComponentRegistry::Get<EventComponent>(), nullptr);
    std::int32_t a = web->AddWebRequest(server.Url("/text"), Any());
    std::int32_t b = web->AddWebRequest(server.Url("/status/500"), Any());
    // Finished depends on delivered events, so completion is read from the component itself.
    ASSERT_TRUE(StepUntil([&] { return !web->HasWebRequest(a) && !web->HasWebRequest(b); }));
    EXPECT_TRUE(seen.empty());
    int warnings = 0;
    for (const auto& [level, message] : log.entries)
        if (level == LogLevel::Warning && message.find("no event component") != std::string::npos) ++warnings;
    // Two requests have several events to report between them, so a warning for each event would
    // exceed one.
    EXPECT_EQ(warnings, 1);
}

TEST_F(WebRequestComponentTest, ShutdownAndDestroyAbortTransfersWithoutEvents) {
    // Shutdown: the transfer in flight is dropped; later requests run on a new worker.
    std::int32_t held = web->AddWebRequest(server.Url("/hold"), Any());
    // The transfer must have reached the server, otherwise the shutdown would only drop a waiting
    // request.
    ASSERT_TRUE(StepUntil([&] { return server.HeldArrived() == 1; }));
    web->OnShutdown(ShutdownType::None);  // (a framework shutdown would also drop the event subscriptions)
    EXPECT_EQ(server.HeldAnswered(), 0);  // it did not wait for the server
    EXPECT_FALSE(web->HasWebRequest(held));
    std::int32_t later = web->AddWebRequest(server.Url("/text"), Any());
    ASSERT_TRUE(StepUntil([&] { return Finished(later); }));
    EXPECT_FALSE(Finished(held));

    // Destroy.
    std::int32_t held2 = web->AddWebRequest(server.Url("/hold"), Any());
    // The counter runs over the whole life of the server, so the request dropped by the shutdown
    // is still included.
    ASSERT_TRUE(StepUntil([&] { return server.HeldArrived() == 2; }));
    SceneObject::DestroyImmediate(web);
    // Covers both held requests, so the test has to get here before the 3 s after which /hold
    // answers by itself.
    EXPECT_EQ(server.HeldAnswered(), 0);
    // The answers come after the component is destroyed, and the frames below would deliver any
    // event they still caused.
    server.OpenGate();
    for (int i = 0; i < 10; ++i) engine->Step(0.01f);
    EXPECT_FALSE(Finished(held2));
}

TEST_F(WebRequestComponentTest, RefusesTimeoutsThatAreNotPositiveAndNegativeSizeLimits) {
    EXPECT_EQ(web->Timeout(), 15.0f);
    EXPECT_EQ(web->MaxResponseBytes(), 64 * 1024 * 1024);
    // NaN fails every ordered comparison, so a check for "not above zero" and one for "zero or
    // less" treat it differently; infinity is above zero and needs a check for finite values.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(web->SetTimeout(bad), FrameworkException) << bad;
        // A refused value leaves the current one unchanged.
        EXPECT_EQ(web->Timeout(), 15.0f);
    }
    web->SetTimeout(0.5f);
    EXPECT_EQ(web->Timeout(), 0.5f);
    EXPECT_THROW(web->SetMaxResponseBytes(-1), FrameworkException);
    // Zero is accepted as a limit; only negative values are refused.
    web->SetMaxResponseBytes(0);
    EXPECT_EQ(web->MaxResponseBytes(), 0);

    // The reflected setters are the ones object templates use.
    const TypeInfo* type = web->Type();
    ASSERT_NE(type, nullptr);
    type->Set(static_cast<Object*>(web.get()), "Timeout", Any(2.5));
    EXPECT_EQ(web->Timeout(), 2.5f);
    // The integer 0 is converted and meets the same check as a direct call to SetTimeout.
    EXPECT_THROW(type->Set(static_cast<Object*>(web.get()), "Timeout", Any(0)), FrameworkException);
}

}  // namespace
}  // namespace vornel::fw
