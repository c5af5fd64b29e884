/*
 * Checks how text messages posted by object name and method name reach components. A message is
 * queued by the sending thread and handed over on the main thread in the next frame, to a
 * reflected method taking one string. The tests post messages, step the engine and then look at
 * what the listeners heard or what was logged. They also cover order, wrong targets, throwing
 * receivers and messages that outlive their engine.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "src/sdk/SdkTypes.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A component with a reflected one-string method; "Fail" throws.
class Listener : public Component {
public:
    // Delivery finds methods through this type description, so the type must be registered before
    // a message is sent; SetUpTestSuite does that.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Listener>(); }
    // Throws before recording, so a failed message leaves no entry in heard. Otherwise the entry
    // is label and text, such as "L:one". The thread flag is sticky: one call off the main thread
    // turns it false for good.
    void Take(const std::string& text) {
        if (text == "Fail") throw std::runtime_error("cannot take it");
        heard.push_back(label + ":" + text);
        allOnMainThread = allOnMainThread && Engine::Current()->IsMainThread();
    }
    // Registered under a name that can be found but with the wrong number of parameters, to show
    // that the name alone is not enough.
    void TakeTwo(const std::string&, const std::string&) {}
    std::string label = "L";
    std::vector<std::string> heard;
    bool allOnMainThread = true;
};

// A component without the method.
class Bystander : public Component {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Bystander>(); }
};

class NativeMessageTest : public SdkFixture {
protected:
    static void SetUpTestSuite() {
        // Suite set-up can run again in the same process, for example with --gtest_repeat, while
        // the type registry lives on. The flag keeps the two types from being described twice.
        static bool described = false;
        if (described) return;
        described = true;
        RegisterSdkTypes();
        TypeBuilder<Listener>("NativeMessageListener")
            .Base<Component>()
            .Method("Take", &Listener::Take)
            .Method("TakeTwo", &Listener::TakeTwo);
        TypeBuilder<Bystander>("NativeMessageBystander").Base<Component>();
    }

    // The Bystander is added first, so each delivery has to pass over a component without the
    // method before it finds the Listener.
    std::shared_ptr<Listener> AddListener(const std::string& objectName) {
        auto object = SceneObject::Create(objectName);
        object->AddComponent<Bystander>();
        return object->AddComponent<Listener>();
    }
};

TEST_F(NativeMessageTest, DeliveredInOrderAtTheStartOfTheNextFrame) {
    auto listener = AddListener("Receiver");
    Engine::SendNativeMessage("Receiver", "Take", "one");
    Engine::SendNativeMessage("Receiver", "Take", "two");
    EXPECT_THAT(listener->heard, IsEmpty());
    Step();
    EXPECT_THAT(listener->heard, ElementsAre("L:one", "L:two"));
    // A second frame delivers nothing more: a message leaves the queue once it is handed over.
    Step();
    EXPECT_EQ(listener->heard.size(), 2u);
}

TEST_F(NativeMessageTest, MessagesFromOtherThreadsArriveOnTheMainThread) {
    auto listener = AddListener("Receiver");
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([t] {
            // The text encodes the sender: thread 2 sends 200 to 249, so dividing by 100 gives
            // back the thread.
            for (int i = 0; i < 50; ++i) Engine::SendNativeMessage("Receiver", "Take", std::to_string(t * 100 + i));
        });
    // All senders must be finished before the step, or late messages would miss the one frame that
    // is run.
    for (auto& s : senders) s.join();
    Step();
    ASSERT_EQ(listener->heard.size(), 200u);
    // Each sender's messages keep their order.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (const auto& h : listener->heard) {
            // Drops the "L:" prefix, so "L:207" gives 207, which belongs to thread 2. Messages of
            // different threads may interleave; only the order within one thread is checked.
            int n = std::stoi(h.substr(2));
            if (n / 100 != t) continue;
            EXPECT_GT(n, last);
            last = n;
        }
    }
    EXPECT_TRUE(listener->allOnMainThread);
}

TEST_F(NativeMessageTest, ObjectsKeptAcrossScenesReceiveThem) {
    auto listener = AddListener("Kept");
    // A kept object must still be found by name.
    SceneObject::KeepAcrossScenes(listener->GetSceneObject());
    Engine::SendNativeMessage("Kept", "Take", "hello");
    Step();
    EXPECT_THAT(listener->heard, ElementsAre("L:hello"));
}

TEST_F(NativeMessageTest, TheFirstComponentWithTheMethodReceives) {
    auto object = SceneObject::Create("Many");
    object->AddComponent<Bystander>();
    auto first = object->AddComponent<Listener>();
    auto second = object->AddComponent<Listener>();
    first->label = "first";
    second->label = "second";
    Engine::SendNativeMessage("Many", "Take", "x");
    Step();
    EXPECT_THAT(first->heard, ElementsAre("first:x"));
    // Delivery stops at the first match in the order the components were added; it is not a
    // broadcast.
    EXPECT_THAT(second->heard, IsEmpty());
}

TEST_F(NativeMessageTest, MisdirectedMessagesAreWarnings) {
    auto listener = AddListener("Receiver");
    listener->GetSceneObject()->SetActive(false);
    Engine::SendNativeMessage("Nobody", "Take", "a");
    Engine::SendNativeMessage("Receiver", "Take", "inactive");  // Find sees active objects only
    Engine::SendNativeMessage("Framework", "Take", "b");         // no component has it
    Engine::SendNativeMessage("Framework", "TakeTwo", "c");      // not a one-string method
    Step();
    auto warnings = Messages(LogType::Warning);
    // One warning per message, in sending order. The first two name the object that was not found,
    // the last two the method that did not fit.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_THAT(warnings[0], HasSubstr("\"Nobody\""));
    EXPECT_THAT(warnings[1], HasSubstr("\"Receiver\""));
    EXPECT_THAT(warnings[2], HasSubstr("Take"));
    EXPECT_THAT(warnings[3], HasSubstr("TakeTwo"));
    EXPECT_THAT(listener->heard, IsEmpty());
}

TEST_F(NativeMessageTest, AFailingMethodIsLoggedAndTheRestAreDelivered) {
    auto listener = AddListener("Receiver");
    Engine::SendNativeMessage("Receiver", "Take", "Fail");
    Engine::SendNativeMessage("Receiver", "Take", "after");
    Step();
    // The exception is caught per message, so the one queued behind it still arrives in the same
    // frame.
    EXPECT_THAT(listener->heard, ElementsAre("L:after"));
    auto exceptions = Messages(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_THAT(exceptions[0], HasSubstr("cannot take it"));
}

TEST_F(NativeMessageTest, MessagesLeftOverFromAnEngineAreDropped) {
    Engine::SendNativeMessage("Receiver", "Take", "old");
    // The old engine is destroyed before the new one is built; a plain assignment would construct
    // the new one first and have two alive at once. The listener is added afterwards under the
    // addressed name, so a surviving message would be heard.
    engine.reset();
    engine = std::make_unique<Engine>();
    auto listener = AddListener("Receiver");
    Step();
    EXPECT_THAT(listener->heard, IsEmpty());
}

}  // namespace
}  // namespace vornel::game::test
