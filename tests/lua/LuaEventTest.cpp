/*
 * Checks how Lua scripts subscribe to numbered events and receive them. Fire queues a pooled
 * LuaEventArgs record; the next engine step hands it to the host's handlers for that number, and
 * the record goes back to the pool. Tests therefore fire, call Step, and only then look at what
 * the handlers recorded. The remaining tests cover the event records themselves, including those
 * for the loading stages.
 */
#include <gtest/gtest.h>

#include "src/lua/LuaEventArgs.h"
#include "src/lua/LuaInitCompleteEventArgs.h"
#include "src/lua/LuaInitProgressEventArgs.h"
#include "src/lua/LuaLoadScriptsAllCompleteEventArgs.h"
#include "src/lua/LuaLoadScriptsCompleteEventArgs.h"
#include "tests/lua/LuaHostFixture.h"

namespace vornel::game::test {
namespace {

class LuaEvents : public LuaHostFixture {
protected:
    // Runs the snippet with a global log table `calls` and the handlers A, B and C that append to it.
    void Prepare(const std::string& code) {
        // The helpers and the snippet form one chunk. Both lua and calls are globals, so later Run
        // calls can still use them.
        Run(R"(
            calls = {}
            lua = ClientApp.Lua
            function A(arg) calls[#calls + 1] = "A:" .. tostring(arg) end
            function B(arg) calls[#calls + 1] = "B:" .. tostring(arg) end
            function C(arg) calls[#calls + 1] = "C:" .. tostring(arg) end
        )" + code);
    }
    std::string Calls() { return Run("return table.concat(calls, ' ')")[0].AsString(); }
};

TEST_F(LuaEvents, TheHandlerSubscribedLastRunsFirst) {
    Prepare("lua:Subscribe(7, A) lua:Subscribe(7, B) lua:Fire(7, 'x')");
    EXPECT_EQ(Calls(), "");  // Fire only queues
    Step();
    EXPECT_EQ(Calls(), "B:x A:x");
}

TEST_F(LuaEvents, AnEqualHandlerIsKeptOnceAndOneUnsubscribeRemovesTheNumber) {
    Prepare("lua:Subscribe(7, A) lua:Subscribe(7, A)");
    // The second Subscribe of an equal function adds nothing, so one UnSubscribe empties the list
    // and the number disappears with it.
    EXPECT_EQ(host->Handlers(7).size(), 1u);
    Run("lua:UnSubscribe(7, A)");
    EXPECT_FALSE(host->HasEvent(7));
    Run("lua:Fire(7, 1)");
    Step();
    EXPECT_EQ(Calls(), "");
}

TEST_F(LuaEvents, UnsubscribeRemovesOnlyTheFirstEqualHandlerAndIgnoresUnknownNumbers) {
    // C is not subscribed to 7 and nothing is subscribed to 8. Both calls must change nothing, and
    // number 8 must not gain an entry.
    Prepare("lua:Subscribe(7, A) lua:Subscribe(7, B)"
            " lua:UnSubscribe(7, C) lua:UnSubscribe(8, A) lua:UnSubscribe(7, A)");
    ASSERT_EQ(host->Handlers(7).size(), 1u);
    EXPECT_FALSE(host->HasEvent(8));
    Run("lua:Fire(7, 2)");
    Step();
    EXPECT_EQ(Calls(), "B:2");
}

TEST_F(LuaEvents, AFireNobodyListensToIsDroppedAndTheRecordGoesBack) {
    Prepare("lua:Subscribe(7, A) lua:Fire(99, 'lost')");
    Step();
    EXPECT_EQ(Calls(), "");
    // The fixture clears the pool, so the counts belong to this test: one record was taken for the
    // event and returned although no handler matched.
    EXPECT_EQ(fw::ReferencePool::UnusedCount<LuaEventArgs>(), 1);
    EXPECT_EQ(fw::ReferencePool::UsingCount<LuaEventArgs>(), 0);
}

TEST_F(LuaEvents, AHandlerSubscribedBetweenFireAndDispatchReceivesTheEvent) {
    // The handler list is read at dispatch, not when the event is queued.
    Prepare("lua:Fire(7, 'late') lua:Subscribe(7, A)");
    Step();
    EXPECT_EQ(Calls(), "A:late");
}

TEST_F(LuaEvents, HandlersMayUnsubscribeThemselvesAndOthersDuringTheWalk) {
    // The list is A, B, Once, C and is walked from its end. Once removes itself at index 2, and B
    // at index 1 must still run next, neither skipped nor repeated.
    Prepare(R"(
        function Once(arg) calls[#calls + 1] = "Once" lua:UnSubscribe(7, Once) end
        function Purge(arg) calls[#calls + 1] = "Purge" lua:UnSubscribe(7, A) lua:UnSubscribe(7, Purge) end
        lua:Subscribe(7, A) lua:Subscribe(7, B) lua:Subscribe(7, Once) lua:Subscribe(7, C)
        lua:Fire(7, 1)
    )");
    Step();
    EXPECT_EQ(Calls(), "C:1 Once B:1 A:1");
    // Now the list is A, B, C, Purge. Purge at index 3 removes A and itself, leaving two entries,
    // so a plain countdown to index 2 would leave the list. The walk has to go on with C.
    Run("calls = {} lua:Subscribe(7, Purge) lua:Fire(7, 2)");
    Step();
    EXPECT_EQ(Calls(), "Purge C:2 B:2");  // A was removed below the walk before its turn
    ASSERT_EQ(host->Handlers(7).size(), 2u);
}

TEST_F(LuaEvents, AHandlerThatEmptiesTheListEndsTheWalk) {
    Prepare(R"(
        function Clear() calls[#calls + 1] = "Clear" lua:UnSubscribe(7, A) lua:UnSubscribe(7, Clear) end
        lua:Subscribe(7, A) lua:Subscribe(7, Clear) lua:Fire(7, 0)
    )");
    Step();
    EXPECT_EQ(Calls(), "Clear");
    EXPECT_FALSE(host->HasEvent(7));
}

TEST_F(LuaEvents, TheArgumentArrivesAsTheSameLuaValue) {
    // The table arrives as the same object, not a copy, and a Fire without an argument arrives as
    // nil.
    Run(R"(
        payload = { hp = 3 }
        ClientApp.Lua:Subscribe(1, function(arg) same = rawequal(arg, payload) end)
        ClientApp.Lua:Subscribe(2, function(arg) gotNil = (arg == nil) end)
        ClientApp.Lua:Fire(1, payload)
        ClientApp.Lua:Fire(2)
    )");
    Step();
    EXPECT_TRUE(Global("same").AsBool());
    EXPECT_TRUE(Global("gotNil").AsBool());
}

TEST_F(LuaEvents, ALuaErrorInAHandlerReachesTheDispatcherWithItsTraceback) {
    Run("ClientApp.Lua:Subscribe(3, function() error('handler failed') end) ClientApp.Lua:Fire(3, nil)");
    // The handler's error does not escape Step. It is logged, and clearing first makes it entry 0.
    logs.clear();
    Step();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0].type, LogType::Exception);
    EXPECT_NE(logs[0].message.find("handler failed"), std::string::npos);
    EXPECT_NE(logs[0].message.find("stack traceback"), std::string::npos);
}

TEST_F(LuaEvents, FireFromCppUsesTheFrameworkEventPoolWithTheHostAsSender) {
    std::shared_ptr<Object> sender;
    int luaEventId = 0;
    ClientApp::Event.Lock()->Subscribe(LuaEventArgs::EventId(), [&](auto s, auto e) {
        sender = s;
        // The number is copied out inside the handler, because the pooled record is returned after
        // the dispatch.
        luaEventId = std::static_pointer_cast<LuaEventArgs>(e)->LuaEventID;
    });
    host->Fire(42, Any("text"));
    EXPECT_EQ(ClientApp::Event.Lock()->QueuedCount(), 1);
    Step();
    EXPECT_EQ(sender, host);
    EXPECT_EQ(luaEventId, 42);
}

TEST(LuaEventRecords, ClearResetsTheLuaRecordAndFillReturnsIt) {
    auto e = std::make_shared<LuaEventArgs>();
    // A record that carries no event has the number -1, both when new and after Clear.
    EXPECT_EQ(e->LuaEventID, -1);
    EXPECT_EQ(e->Fill(5, Any("x")), e);
    EXPECT_EQ(e->LuaEventID, 5);
    EXPECT_EQ(e->UserData.AsString(), "x");
    e->Clear();
    EXPECT_EQ(e->LuaEventID, -1);
    EXPECT_TRUE(e->UserData.IsNone());
}

TEST(LuaEventRecords, EveryKindHasItsOwnId) {
    // The five ids are compared pairwise, ten comparisons in all. Subscriptions go by id, so equal
    // ids would mix up two kinds of record.
    const int ids[] = {LuaEventArgs::EventId(), LuaInitCompleteEventArgs::EventId(),
                       LuaInitProgressEventArgs::EventId(), LuaLoadScriptsCompleteEventArgs::EventId(),
                       LuaLoadScriptsAllCompleteEventArgs::EventId()};
    for (std::size_t i = 0; i < std::size(ids); ++i)
        for (std::size_t j = i + 1; j < std::size(ids); ++j) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
}

TEST_F(LuaEvents, LoadingStageRecordsFillFromScriptsAndKeepTheirFieldsOnClear) {
    // Unlike LuaEventArgs, these records keep their values, so Progress is still 40 after Clear.
    // Fill returns the record itself, which lets the calls be chained.
    auto r = Run(R"(
        local p = LuaInitProgressEventArgs():Fill(40)
        local s = LuaLoadScriptsCompleteEventArgs():Fill(3, 9)
        local a = LuaLoadScriptsAllCompleteEventArgs()
        a.Progress = 7
        local same = rawequal(a:Fill(), a)
        p:Clear() s:Clear() a:Clear()
        return p.Progress, s.Progress, s.MaxProgress, a.Progress, same,
               LuaEventArgs.EventId == LuaEventArgs():Id(),
               LuaInitCompleteEventArgs():Id() == LuaInitCompleteEventArgs.EventId
    )");
    EXPECT_EQ(r[0].AsInt(), 40);
    EXPECT_EQ(r[1].AsInt(), 3);
    EXPECT_EQ(r[2].AsInt(), 9);
    EXPECT_EQ(r[3].AsInt(), 7);
    EXPECT_TRUE(r[4].AsBool());
    EXPECT_TRUE(r[5].AsBool());
    EXPECT_TRUE(r[6].AsBool());
}

}  // namespace
}  // namespace vornel::game::test
